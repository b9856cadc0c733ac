// Whether this plug-in is the editor's build of its mission. Each module links
// exactly one definition, so the shared code is compiled once for both hosts.
#pragma once

bool IsEditorBuild();
