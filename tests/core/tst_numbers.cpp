/*
 * Data-driven Qt tests pin down the shared number and colour helpers. They cover tenths formatted
 * to a limited number of significant digits, fractions packed into colour bytes and printed back
 * as two-decimal text, and table cells parsed into tenths or integers. They also cover numbers
 * rewritten as a voice reads them and typed colours. Each pair of slots follows the QTest pattern:
 * the _data slot declares columns and adds one named row per case, and the slot of the same name
 * fetches that row and compares. Refusals are checked through empty optionals or a -1 sentinel.
 */
#include "base/Colours.h"
#include "base/Numbers.h"
#include "base/SpokenNumbers.h"
#include "base/TextTables.h"
#include "base/TypedColour.h"

#include <QTest>

using namespace modulino;

class NumbersTest : public QObject {
    Q_OBJECT
private slots:
    void tenthsText_data();
    void tenthsText();
    void makeColor_data();
    void makeColor();
    void makeColorCombinesChannels();
    void colorComponentText_data();
    void colorComponentText();
    void tenthsOf_data();
    void tenthsOf();
    void parseInteger_data();
    void parseInteger();
    void spokenNumber_data();
    void spokenNumber();
    void typedColour_data();
    void typedColour();
};

// p counts tenths, so 1234 stands for 123.4, and the two expected columns allow at most two and at
// most three significant digits. Digits past the limit are rounded and turn into zeros, yet each
// expected text keeps one decimal place: with two digits, 123.4 rounds to 120 and prints 120.0,
// while 95 fits and keeps 9.5.
void NumbersTest::tenthsText_data() {
    QTest::addColumn<int>("p");
    QTest::addColumn<QString>("twoDigits");
    QTest::addColumn<QString>("threeDigits");
    QTest::newRow("1") << 1 << "0.1"
                       << "0.1";
    QTest::newRow("10") << 10 << "1.0"
                        << "1.0";
    QTest::newRow("95") << 95 << "9.5"
                        << "9.5";
    QTest::newRow("99") << 99 << "9.9"
                        << "9.9";
    QTest::newRow("100") << 100 << "10.0"
                         << "10.0";
    QTest::newRow("0") << 0 << "0.0"
                       << "0.0";
    QTest::newRow("-5") << -5 << "-0.5"
                        << "-0.5";
    QTest::newRow("-10") << -10 << "-1.0"
                         << "-1.0";
    QTest::newRow("123") << 123 << "12.0"
                         << "12.3";
    // 125 is 12.5, and two digits cut it at the units; the tie goes up to 13.0, not to the even
    // 12.0, and 145 likewise gives the odd 15.0.
    QTest::newRow("125 half up") << 125 << "13.0"
                                 << "12.5";
    QTest::newRow("145 half up") << 145 << "15.0"
                                 << "14.5";
    QTest::newRow("-157") << -157 << "-16.0"
                          << "-15.7";
    // Negative ties mirror the positive ones and move away from zero, so -12.5 becomes -13.0.
    QTest::newRow("-125 half away from zero") << -125 << "-13.0"
                                              << "-12.5";
    QTest::newRow("-200") << -200 << "-20.0"
                          << "-20.0";
    QTest::newRow("200") << 200 << "20.0"
                         << "20.0";
    // Rounding can carry into an extra integer digit: 19.5 limited to two digits becomes 20 and
    // prints 20.0.
    QTest::newRow("195") << 195 << "20.0"
                         << "19.5";
    QTest::newRow("1234") << 1234 << "120.0"
                          << "123.0";
}

void NumbersTest::tenthsText() {
    QFETCH(int, p);
    QFETCH(QString, twoDigits);
    QFETCH(QString, threeDigits);
    QCOMPARE(TenthsText(p, 2), twoDigits);
    QCOMPARE(TenthsText(p, 3), threeDigits);
}

// The expected byte is the fraction times 255, rounded to nearest from the exact product of the
// stored double, with a true tie going to even. For example, 0.1 gives just over 25.5 and so 26,
// 0.5 gives exactly 127.5 and so the even 128, and 0.25 gives 63.75 and so 64.
void NumbersTest::makeColor_data() {
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("channel");
    QTest::newRow("0") << 0.0 << 0;
    QTest::newRow("0.1") << 0.1 << 26;
    // The doubles of 0.3 and 0.7 lie just below the half: a product rounded to double would give
    // 77 and 179.
    QTest::newRow("0.3") << 0.3 << 76;
    QTest::newRow("0.5 tie to even") << 0.5 << 128;
    QTest::newRow("0.7") << 0.7 << 178;
    QTest::newRow("0.8") << 0.8 << 204;
    QTest::newRow("0.9") << 0.9 << 230;
    QTest::newRow("1") << 1.0 << 255;
    QTest::newRow("0.25") << 0.25 << 64;
    // Out-of-range fractions are not clamped, only cut to the low byte: 2.0 gives 510, whose low
    // byte is 254, and -0.004 gives -1.02, which rounds to -1 with the low byte 255.
    QTest::newRow("above 1 wraps") << 2.0 << (510 & 0xff);
    QTest::newRow("negative wraps") << -0.004 << 255;
    // The product here is far beyond any integer type; the row only asks that the channel still
    // comes out as one byte, here 0.
    QTest::newRow("huge stays in a byte") << 1e300 << 0;
}

// Red is the lowest byte, green the next and blue the third, so the same fraction is expected
// shifted by 0, 8 and 16 bits while the other two channels stay zero.
void NumbersTest::makeColor() {
    QFETCH(double, fraction);
    QFETCH(int, channel);
    QCOMPARE(int(MakeColor(fraction, 0, 0)), channel);
    QCOMPARE(int(MakeColor(0, fraction, 0)), channel << 8);
    QCOMPARE(int(MakeColor(0, 0, fraction)), channel << 16);
}

// Worked packing: 0.50, 0.25 and 1.00 give the bytes 128, 64 and 255, and 128 + 64·256 + 255·65536
// = 16728192. All three at 1 give 16777215, and DefaultBackground must equal the bytes 204, 204
// and 255.
void NumbersTest::makeColorCombinesChannels() {
    QCOMPARE(MakeColor(0.8, 0.8, 1.0), DefaultBackground);
    QCOMPARE(MakeColor(0.3, 0.5, 0.7), rgb(76, 128, 178));
    QCOMPARE(MakeColor(1, 1, 1), Colour(16777215));
    QCOMPARE(MakeColor(0.50, 0.25, 1.00), Colour(16728192));
}

// The text is the byte divided by 255 with two decimals: 2/255 ≈ 0.0078 prints 0.01 while 1/255
// prints 0.00, and 254/255 ≈ 0.996 already prints 1.00. Row names append the byte because some
// texts repeat.
void NumbersTest::colorComponentText_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("text");
    const QList<std::pair<int, const char*>> rows{
        {0, "0.00"},   {1, "0.00"},   {2, "0.01"},   {26, "0.10"},  {64, "0.25"}, {128, "0.50"},
        {166, "0.65"}, {204, "0.80"}, {240, "0.94"}, {254, "1.00"}, {255, "1.00"}};
    for (const auto& [byte, text] : rows)
        QTest::newRow(text + QByteArray(" from ") + QByteArray::number(byte)) << byte << text;
}

// The other two channels hold the unrelated bytes 7 and 9, so each comparison fails if
// ColorComponentText reads the wrong byte.
void NumbersTest::colorComponentText() {
    QFETCH(int, byte);
    QFETCH(QString, text);
    QCOMPARE(ColorComponentText(rgb(byte, 7, 9), Channel::Red), text);
    QCOMPARE(ColorComponentText(rgb(7, byte, 9), Channel::Green), text);
    QCOMPARE(ColorComponentText(rgb(7, 9, byte), Channel::Blue), text);
}

// A cell is read as a decimal number and turned into whole tenths, rounded to nearest with ties to
// the even tenth: 0.25 gives 2, 0.35 gives 4 and 1.23456 gives 12. A sign, a missing integer part
// or a missing fraction is allowed. Spaces, commas, a second point, nan, inf and empty text are
// refused.
void NumbersTest::tenthsOf_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("tenths");
    QTest::newRow("integer") << "1" << true << 10;
    QTest::newRow("one decimal") << "12.3" << true << 123;
    QTest::newRow("0.25 ties to even") << "0.25" << true << 2;
    QTest::newRow("0.35 ties to even") << "0.35" << true << 4;
    QTest::newRow("-0.25") << "-0.25" << true << -2;
    QTest::newRow("plus sign") << "+1.5" << true << 15;
    QTest::newRow("leading point") << ".5" << true << 5;
    QTest::newRow("trailing point") << "5." << true << 50;
    QTest::newRow("many decimals") << "1.23456" << true << 12;
    // Values past the int range are accepted but clamped: 99999999999 becomes the largest int, and
    // negative overflow stops at minus that value, one above the smallest int.
    QTest::newRow("saturates") << "99999999999" << true << std::numeric_limits<int>::max();
    QTest::newRow("negative one decimal") << "-1.5" << true << -15;
    QTest::newRow("sign and point") << "+.5" << true << 5;
    QTest::newRow("negative zero") << "-0.0" << true << 0;
    QTest::newRow("fifteen digits saturate")
        << "-123456789012345" << true << -std::numeric_limits<int>::max();
    QTest::newRow("sixteen digits saturate")
        << "1234567890123456.7" << true << std::numeric_limits<int>::max();
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("comma") << "1,5" << false << 0;
    QTest::newRow("two points") << "1.2.3" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("two signs") << "+-1" << false << 0;
    QTest::newRow("point alone") << "." << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blank") << " 1" << false << 0;
    QTest::newRow("nan") << "nan" << false << 0;
    QTest::newRow("inf") << "inf" << false << 0;
}

// The expected number is compared only for accepted cells, so the 0 in refused rows is never read.
void NumbersTest::tenthsOf() {
    QFETCH(QString, cell);
    QFETCH(bool, ok);
    QFETCH(int, tenths);
    const auto value = modulino::tenthsOf(cell);
    QCOMPARE(value.has_value(), ok);
    if (ok)
        QCOMPARE(*value, tenths);
}

// Only plain decimal integers with an optional sign are accepted, over the full int range
// including its smallest value. One past the largest value, a decimal point, an exponent, a
// leading space or a lone sign yields no value.
void NumbersTest::parseInteger_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("white") << "16777215" << true << 16777215;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("negative") << "-5" << true << -5;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("int minimum") << "-2147483648" << true << std::numeric_limits<int>::min();
    QTest::newRow("beyond int") << "2147483648" << false << 0;
    QTest::newRow("far beyond int") << "99999999999999999999999" << false << 0;
    QTest::newRow("decimal") << "255.0" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("blank") << " 1" << false << 0;
    QTest::newRow("exponent") << "1e3" << false << 0;
}

void NumbersTest::parseInteger() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    const auto parsed = modulino::parseInteger(text);
    QCOMPARE(parsed.has_value(), ok);
    if (ok)
        QCOMPARE(*parsed, value);
}

// Numbers as a Czech voice reads them: a decimal comma, signs as words; anything else unchanged.
void NumbersTest::spokenNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("separator");
    // A point becomes the given separator, and a leading point gains a 0, so .5 reads 0,5; a
    // leading minus or plus becomes a word and a space. Text that is not one plain number, such as
    // 1e3, 1.2.3, a lone minus or empty text, comes back unchanged, and so does 7,35, which
    // already has a comma.
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"1.5", "1,5", ","},
        {"-1.5", "minus 1,5", ","},
        {"+2", "plus 2", ","},
        {"0", "0", ","},
        {"-0.05", "minus 0,05", ","},
        {".5", "0,5", ","},
        {"7,35", "7,35", ","},
        {"12.0", "12,0", ","},
        {"-20.0", "minus 20.0", "."},
        {"abc", "abc", ","},
        {"-", "-", ","},
        {"1e3", "1e3", ","},
        {"1.2.3", "1.2.3", ","},
        {"", "", ","},
    };
    for (const auto& [text, said, separator] : rows)
        QTest::addRow("%s with '%s'", text, separator)
            << QString::fromUtf8(text) << QString::fromUtf8(said) << QString::fromUtf8(separator);
}

// The separator is set on the SpokenTexts for each row; spokenSide is checked alongside and turns
// a leading sign into a word even before a non-number such as x, whatever the separator.
void NumbersTest::spokenNumber() {
    QFETCH(QString, text);
    QFETCH(QString, said);
    QFETCH(QString, separator);
    SpokenTexts texts;
    texts.DecimalSeparator = separator;
    QCOMPARE(modulino::spokenNumber(text, texts), said);
    QCOMPARE(spokenSide(u"-x", texts), QStringLiteral("minus x"));
    QCOMPARE(spokenSide(u"+y", texts), QStringLiteral("plus y"));
}

// A colour typed into the colour cell or given to modulino-scene edit.
void NumbersTest::typedColour_data() {
    // Six hex digits give red, green and blue, with an optional # and surrounding spaces;
    // three-digit shorthand and non-hex digits are refused. Names match regardless of accents and
    // case, so the unaccented, capitalised Tmave Modra is still found.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colour"); // -1: refused
    QTest::newRow("RRGGBB") << "ff0000" << int(rgb(255, 0, 0));
    QTest::newRow("#RRGGBB") << " #00FF00 " << int(rgb(0, 255, 0));
    QTest::newRow("a name") << "červená" << int(rgb(204, 0, 0)); // the palette's own red
    QTest::newRow("without accents, capital") << "Tmave Modra" << int(rgb(0, 43, 128));
    QTest::newRow("three digits") << "fff" << -1;
    QTest::newRow("not hexadecimal") << "#12345G" << -1;
    QTest::newRow("no such name") << "duhová" << -1;
    QTest::newRow("empty") << "" << -1;
}

// A default SpokenTexts is passed, and a refused text maps to -1, outside the range 0 to 16777215
// of the colours compared here.
void NumbersTest::typedColour() {
    QFETCH(QString, text);
    QFETCH(int, colour);
    const auto typed = modulino::typedColour(text, SpokenTexts());
    QCOMPARE(typed ? int(*typed) : -1, colour);
}

QTEST_GUILESS_MAIN(NumbersTest)
#include "tst_numbers.moc"
