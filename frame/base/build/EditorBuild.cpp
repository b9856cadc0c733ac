/*
 * The build-kind answer for the editor: IsEditorBuild always returns true.
 */
#include "BuildKind.h"

bool IsEditorBuild() { return true; }
