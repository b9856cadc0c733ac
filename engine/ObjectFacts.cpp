#include "ObjectFacts.h"

bool ObjectFacts::HasProductionLabel() const { return LabelBegins("recy") || LabelBegins("muf") || LabelBegins("slf"); }

ObjectFacts ReadObjectFacts(Handle h) {
  ObjectFacts o;
  o.handle = h;
  GetObjInfo(h, InfoOdfName, o.rawName);
  GetObjInfo(h, InfoClass, o.classText);
  o.team = GetTeamNum(h);
  GetPosition(h, o.where);
  OdfFileOfRawName(o.rawName, o.odfFile);
  LookupString(o.odfFile, "GameObjectClass", "QXRClasslabel", o.label, sizeof o.label, "");
  return o;
}
