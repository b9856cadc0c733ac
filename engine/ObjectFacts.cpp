/*
 * Reads an object's facts from the host once, deriving the capitalised class key and the ODF file
 * the lookups use.
 */
#include "ObjectFacts.h"

bool ObjectFacts::HasProductionLabel() const { return LabelBegins("recy") || LabelBegins("muf") || LabelBegins("slf"); }

ObjectFacts ReadObjectFacts(Handle h) {
  ObjectFacts o;
  o.handle = h;
  GetObjInfo(h, InfoOdfName, o.rawName);
  GetObjInfo(h, InfoClass, o.classText);
  // Stopping a byte short keeps the zero-initialised key terminated.
  for (size_t i = 0; i + 1 < sizeof o.classKey && o.classText[i]; ++i) {
    const char c = o.classText[i];
    o.classKey[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  o.team = GetTeamNum(h);
  GetPosition(h, o.where);
  OdfFileOfRawName(o.rawName, o.odfFile);
  LookupString(o.odfFile, "GameObjectClass", "QXRClasslabel", o.label, sizeof o.label, "");
  return o;
}

bool HasLowerCase(const char* text) {
  // A null text counts as having none.
  for (; text && *text; ++text) {
    if (*text >= 'a' && *text <= 'z') return true;
  }
  return false;
}
