// The CSV rows of a sweep, with numbers formatted without the locale.
#include "files/csvsweep.h"

#include <charconv>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>

#include "files/record.h"
#include "state/state.h"

namespace {

constexpr int SPECTRUM_TRANSFORM_POINTS = 256;   // the bins of a spectrum record are this transform's first half
constexpr int32_t SAMPLES_PER_DIVISION = 50;
constexpr int MAX_EXACT_DECIMALS = 20;          // the most tried; a bin's hertz read back with far fewer

// Fixed notation with the given decimals, exactly rounded, in the classic locale whatever the program's.
std::string fixedText(double value, int decimals) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

double readBack(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    return value;
}

// value with decimals digits after the point, or with decimals below 0 the fewest that read back as value.
void appendNumber(std::string* csv, double value, int decimals) {
    std::string text;
    if (decimals >= 0) {
        text = fixedText(value, decimals);
    } else {
        for (int d = 0; d <= MAX_EXACT_DECIMALS; d++) {
            text = fixedText(value, d);
            if (readBack(text) == value) break;
        }
    }
    // A value that rounds to zero is written without a sign: no "-0.0000".
    size_t start = text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos ? 1 : 0;
    csv->append(text, start);
}

void appendInteger(std::string* csv, int64_t value) {
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, value);
    csv->append(text, result.ptr);
}

// Whole microseconds as seconds with six decimals.
void appendMicroseconds(std::string* csv, int64_t us) {
    appendInteger(csv, us / 1000000);
    char fraction[8];
    int64_t rest = us % 1000000;
    for (int i = 5; i >= 0; i--, rest /= 10) fraction[i] = static_cast<char>('0' + rest % 10);
    csv->push_back('.');
    csv->append(fraction, 6);
}

bool digitsAt(const char* text, const int* places, int count) {
    for (int i = 0; i < count; i++)
        if (text[places[i]] < '0' || text[places[i]] > '9') return false;
    return true;
}

// MM/DD/YYYY becomes YYYY-MM-DD, the form every spreadsheet reads the same way.
void appendDate(std::string* csv, const char* date) {
    static const int digits[] = {0, 1, 3, 4, 6, 7, 8, 9};
    if (std::strlen(date) == 10 && date[2] == '/' && date[5] == '/' && digitsAt(date, digits, 8)) {
        csv->append(date + 6, 4);
        csv->push_back('-');
        csv->append(date, 2);
        csv->push_back('-');
        csv->append(date + 3, 2);
        return;
    }
    appendCsvField(csv, date);
}

void appendRowStart(std::string* csv, const CsvSweep& sweep) {
    appendInteger(csv, sweep.recordNumber);
    csv->push_back(',');
    appendDate(csv, sweep.date);
    csv->push_back(',');
    appendCsvField(csv, sweep.time);
    csv->push_back(',');
}

}  // namespace

void appendCsvField(std::string* csv, const char* text) {
    if (std::strpbrk(text, ",\"\r\n") == nullptr) {
        csv->append(text);
        return;
    }
    csv->push_back('"');
    for (const char* c = text; *c != '\0'; c++) {
        if (*c == '"') csv->push_back('"');
        csv->push_back(*c);
    }
    csv->push_back('"');
}

void appendCsvSweep(std::string* csv, const CsvSweep& sweep, char* lastKind) {
    const bool spectrum = sweep.kind == SPECTRUM_KIND;
    if (*lastKind != (spectrum ? SPECTRUM_KIND : SIGNAL_KIND)) {
        csv->append(spectrum ? CSV_SPECTRUM_HEADER : CSV_SIGNAL_HEADER);
        *lastKind = spectrum ? SPECTRUM_KIND : SIGNAL_KIND;
    }
    int16_t ts = sweep.timeScale < 0 ? 0 : sweep.timeScale >= TIME_SCALE_COUNT ? TIME_SCALE_COUNT - 1 : sweep.timeScale;
    const int64_t usPerDivision = timePerDivision[ts];
    for (int32_t i = 0; i < sweep.count; i++) {
        appendRowStart(csv, sweep);
        if (spectrum) {
            // Bin i lies at i times the sample rate (50 samples per division) over the transform's length:
            // a multiple of 1/512 Hz, which a double holds exactly.
            double hertz = static_cast<double>(i) * (SAMPLES_PER_DIVISION * 1e6) /
                           (static_cast<double>(SPECTRUM_TRANSFORM_POINTS) * static_cast<double>(usPerDivision));
            appendNumber(csv, hertz, -1);
        } else {
            appendMicroseconds(csv, i * (usPerDivision / SAMPLES_PER_DIVISION));
        }
        csv->push_back(',');
        appendNumber(csv, sweep.values[i], 4);
        csv->push_back('\n');
    }
}
