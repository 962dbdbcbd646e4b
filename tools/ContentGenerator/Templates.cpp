#include "tools/ContentGenerator/Templates.h"

namespace content {

void WriteTemplates(OutputFolder&) {}

} // namespace content
