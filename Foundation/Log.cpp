/*
 * Expands numbered placeholders in one pass from left to right. Argument text goes straight to the
 * output and is not scanned again, so braces inside an argument stay as they are.
 */
#include "Foundation/Log.h"

namespace Vortane {

std::string Log::Format(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            std::size_t close = format.find('}', i);
            std::size_t digits = i + 1;
            std::size_t index = 0;
            bool number = close != std::string_view::npos && digits < close;
            std::size_t end = digits;
            while (number && end < close && format[end] >= '0' && format[end] <= '9') index = index * 10 + (format[end++] - '0');
            // A suffix after ':' or ',' is accepted but not applied: "{0:F2}" with the argument
            // "7" gives "7".
            number = number && end > digits && (end == close || format[end] == ':' || format[end] == ',');
            if (number && index < args.size()) {
                out += args[index];
                i = close;
                continue;
            }
        }
        // A placeholder that failed the checks lands here with its '{', and its remaining
        // characters follow one by one.
        out += c;
    }
    return out;
}

} // namespace Vortane
