// Turning a heading into an orientation, and turning a traveller between two
// teleport portals: the vector helpers the placement routines and the engine
// share.
#pragma once

#include "HostFunctions.h"

// v scaled to length 1. A zero vector (or one too short to scale) stays zero.
Vector NormalizeVector(const Vector& v);

// a x b, right-handed.
Vector CrossProduct(const Vector& a, const Vector& b);

// The matrix at `position` whose front is `facing`; a facing (nearly) straight
// up or down takes (1, 0, 0) as its right.
Matrix BuildMatrixFacing(const Vector& position, const Vector& facing);

// The direction (a, b, c) turned by `angle` radians about the vertical:
// (0, 0, 1) becomes (sin angle, 0, cos angle), so heading 0 faces +z and a
// quarter turn faces +x.
Vector RotateDirectionAboutVertical(float a, float b, float c, float angle);
