// The per-entry fields of the lists that objects join by their class at
// entry. The features that own these lists keep them with the same fields,
// so that an entry that moves or is dropped takes all of them along.
#pragma once

#include "TeamList.h"

const ListFields& TeleportableFields();
const ListFields& ScavengerFields();
const ListFields& SwitchableFields();
