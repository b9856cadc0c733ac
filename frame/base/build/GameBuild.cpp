/*
 * The build-kind answer for the game: IsEditorBuild always returns false.
 */
#include "BuildKind.h"

bool IsEditorBuild() { return false; }
