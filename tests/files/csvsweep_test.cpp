// The CSV rows of a sweep: exact seconds and hertz, the record's four decimals, ISO dates, RFC 4180 quoting,
// the header row again when the kind changes, and a dot as decimal point whatever the locale.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "files/csvsweep.h"
#include "files/record.h"

namespace {

std::string rows(const CsvSweep& sweep) {
    std::string csv;
    // Zero matches neither kind, so the first sweep appended to the empty text gets its header
    // row.
    char lastKind = 0;
    appendCsvSweep(&csv, sweep, &lastKind);
    return csv;
}

// A row's seconds are its index times the sample interval of the time scale, to six decimals:
// scale 17 steps by 0.000005, so row 2 reads 0.000010.
TEST(CsvSweep, SignalRowsCountSecondsExactlyFromTheTimeBase) {
    const double volts[] = {0.0, 0.2344, -0.2344};
    const struct {
        int16_t timeScale;
        const char* expected;
    } cases[] = {
        {9, "record,date,time,seconds,volts\n12,2026-07-04,12:34:56,0.000000,0.0000\n"
            "12,2026-07-04,12:34:56,0.002000,0.2344\n12,2026-07-04,12:34:56,0.004000,-0.2344\n"},
        {17, "record,date,time,seconds,volts\n12,2026-07-04,12:34:56,0.000000,0.0000\n"       // 250 us/div
             "12,2026-07-04,12:34:56,0.000005,0.2344\n12,2026-07-04,12:34:56,0.000010,-0.2344\n"},
        {0, "record,date,time,seconds,volts\n12,2026-07-04,12:34:56,0.000000,0.0000\n"        // 100 s/div
            "12,2026-07-04,12:34:56,2.000000,0.2344\n12,2026-07-04,12:34:56,4.000000,-0.2344\n"},
    };
    for (const auto& c : cases) {
        CsvSweep sweep{SIGNAL_KIND, 12, "07/04/2026", "12:34:56", c.timeScale, 3, volts};
        EXPECT_EQ(rows(sweep), c.expected) << c.timeScale;
    }
}

TEST(CsvSweep, SpectrumRowsGiveEachBinItsFrequencyExactly) {
    // The last value rounds to zero at four decimals and must come out as 0.0000, without a minus
    // sign.
    const double decibels[] = {-130.0, 27.5, -0.00004};
    // Record number 40000 is above the signed 16-bit maximum of 32767 and must not turn negative.
    // Scale 17 takes 200000 samples a second, and a bin is 1/256 of that: 781.25 Hz, then 1562.5
    // with no trailing zeros.
    CsvSweep sweep{SPECTRUM_KIND, 40000, "07/04/2026", "12:34:56", 17, 3, decibels};   // 250 us/div
    EXPECT_EQ(rows(sweep), "record,date,time,hertz,decibels\n40000,2026-07-04,12:34:56,0,-130.0000\n"
                           "40000,2026-07-04,12:34:56,781.25,27.5000\n40000,2026-07-04,12:34:56,1562.5,0.0000\n");
    sweep.timeScale = 0;   // 100 s/div: 0.5 samples a second, bins of 1/512 Hz
    // The array still holds three values; the rows follow count, not the array.
    sweep.count = 2;
    EXPECT_EQ(rows(sweep), "record,date,time,hertz,decibels\n40000,2026-07-04,12:34:56,0,-130.0000\n"
                           "40000,2026-07-04,12:34:56,0.001953125,27.5000\n");
}

TEST(CsvSweep, AHeaderRowComesAgainOnlyWhenTheKindChanges) {
    const double v[] = {1.0};
    CsvSweep signal{SIGNAL_KIND, 1, "01/02/2000", "00:00:01", 9, 1, v};
    CsvSweep spectrum{SPECTRUM_KIND, 2, "01/02/2000", "00:00:02", 9, 1, v};
    std::string csv;
    char lastKind = 0;
    // The text and lastKind carry over from call to call, so the second signal adds only its row,
    // while the spectrum and the signal after it each bring a header.
    for (const CsvSweep* s : {&signal, &signal, &spectrum, &signal}) appendCsvSweep(&csv, *s, &lastKind);
    EXPECT_EQ(csv, "record,date,time,seconds,volts\n1,2000-01-02,00:00:01,0.000000,1.0000\n"
                   "1,2000-01-02,00:00:01,0.000000,1.0000\n"
                   "record,date,time,hertz,decibels\n2,2000-01-02,00:00:02,0,1.0000\n"
                   "record,date,time,seconds,volts\n1,2000-01-02,00:00:01,0.000000,1.0000\n");
}

TEST(CsvSweep, TextFieldsAreQuotedAsRfc4180AsksAndOddDatesStayAsTheyAre) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"12:34:56", "12:34:56"}, {"a,b", "\"a,b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""}, {"cr\rhere", "\"cr\rhere\""}, {"", ""},
    };
    // A comma, a quote, a line feed or a carriage return puts the field in quotes, and inner
    // quotes are doubled; colons and empty text stay bare.
    for (const auto& c : cases) {
        std::string csv;
        appendCsvField(&csv, c.text);
        EXPECT_EQ(csv, c.field) << c.text;
    }
    const double v[] = {0.5};
    // A date without two-digit month and day and four-digit year is copied unchanged.
    EXPECT_EQ(rows({SIGNAL_KIND, 0, "7/4/26", "12,00", 9, 1, v}),
              "record,date,time,seconds,volts\n0,7/4/26,\"12,00\",0.000000,0.5000\n");
    // Reordering goes by the shape of the date, not the calendar: zeros are rearranged too.
    EXPECT_EQ(rows({SIGNAL_KIND, 0, "00/00/0000", "00:00:00", 9, 1, v}),
              "record,date,time,seconds,volts\n0,0000-00-00,00:00:00,0.000000,0.5000\n");
}

// A locale whose numbers use a decimal comma, as many desktops have.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(CsvSweep, TheDecimalPointIsADotWhateverTheLocale) {
    // The locale owns the facet and deletes it. Being unnamed, it can't be relied on to switch the
    // C library, which is set separately below.
    std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    // Copied because a later setlocale call may overwrite the text returned here.
    std::string savedC = std::setlocale(LC_NUMERIC, nullptr);
    // The C library's own decimal comma, where such a locale is installed, must not matter either.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const double v[] = {-1.25, 2.5};
    std::string csv = rows({SPECTRUM_KIND, 3, "01/01/2000", "00:00:00", 16, 2, v});
    // Both locales are put back before the check, so later tests start with the ones they expect.
    std::setlocale(LC_NUMERIC, savedC.c_str());
    std::locale::global(saved);
    EXPECT_EQ(csv, "record,date,time,hertz,decibels\n3,2000-01-01,00:00:00,0,-1.2500\n"
                   "3,2000-01-01,00:00:00,390.625,2.5000\n");
}

}  // namespace
