#pragma once
#include "tools/ContentGenerator/OutputFolder.h"

namespace content {

/// Writes the engine-level templates built from the models under Templates/.
void WriteTemplates(OutputFolder& out);

} // namespace content
