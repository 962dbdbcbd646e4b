#pragma once
#include "tools/ContentGenerator/OutputFolder.h"

namespace content {

/// Writes every generated file (models, texture, templates) into `out` (the assets folder).
void WriteAll(OutputFolder& out);

} // namespace content
