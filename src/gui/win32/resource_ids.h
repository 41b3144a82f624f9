// Identifiers of the program's resources, shared by the resource script
// and the code that loads them. Plain #defines: the resource compiler reads
// this file too.
#pragma once

#define KESTROVA_ICON_ID 1
