// Which way a placed unit faces. The host counts headings in hundredths of a
// degree, 0 facing +z; a table gives them in degrees, or in hundredths where
// its own numbers are hundredths. A bare number is not a heading, so a row
// whose heading and slot trade places, or that gives 90 for 90 degrees, does
// not compile.
#pragma once

class Heading {
 public:
  // Facing +z.
  constexpr Heading() = default;

  friend constexpr Heading Degrees(int degrees);
  friend constexpr Heading Hundredths(int hundredths);

  constexpr int InHundredths() const { return hundredths_; }
  float Radians() const { return static_cast<float>(hundredths_) * kRadiansPerHundredth; }

  friend constexpr bool operator==(Heading, Heading) = default;

 private:
  constexpr explicit Heading(int hundredths) : hundredths_(hundredths) {}

  static constexpr float kRadiansPerHundredth = 0.0001745329f;
  int hundredths_ = 0;
};

constexpr Heading Degrees(int degrees) { return Heading(degrees * 100); }
constexpr Heading Hundredths(int hundredths) { return Heading(hundredths); }
