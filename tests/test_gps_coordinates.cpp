// Coordinate texts: the tolerant number reader, the typed-coordinate reader
// and the degree/minute/second printer.
#include "gps_coordinates.h"

#include <QtTest>

#include <cmath>
#include <string>

class test_gps_coordinates : public QObject {
    Q_OBJECT
private slots:
    // The rows fix which separator counts as decimal: one separator used once is decimal ("1,500"
    // is 1.5), a repeated one groups thousands, and with both kinds the last one is decimal.
    void number_separators_and_exponents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("point decimal, comma thousands") << "1,234.56" << 1234.56;
        QTest::newRow("comma decimal, point thousands") << "1.234,56" << 1234.56;
        QTest::newRow("comma thousands twice") << "1,234,567" << 1234567.0;
        QTest::newRow("point thousands twice") << "1.234.567" << 1234567.0;
        QTest::newRow("comma decimal") << "1,5" << 1.5;
        QTest::newRow("one separator is decimal") << "1,500" << 1.5;
        QTest::newRow("exponent") << "1.5e3" << 1500.0;
        QTest::newRow("negative exponent") << "1.5e-3" << 0.0015;
        // Letters are dropped, and the digits on both sides join into one number.
        QTest::newRow("letters skipped") << "12abc3" << 123.0;
        QTest::newRow("equal separators with fraction-looking end") << "1,234,5" << 12345.0;
        QTest::newRow("negative") << "-12.5" << -12.5;
        // "e" outside digits is a letter, not an exponent.
        QTest::newRow("word with e") << "46 deg" << 46.0;
        // The blank is skipped as well, so the 3 and the 5 join into 35.
        QTest::newRow("e after blank") << "3 e5" << 35.0;
    }
    void number_separators_and_exponents()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // No row expects -99, so any row that falls back to it fails.
        const double value = parse_number(text.toStdString(), -99);
        // The tolerance is relative for large values and absolute below 1: for 1234567 it is about
        // 1.2e-3, and for 0.0015 it is 1e-9.
        QVERIFY2(std::fabs(value - expected) < 1e-9 * std::max(1.0, std::fabs(expected)),
                 qPrintable(QString::number(value, 'g', 17)));
    }

    void number_fallback_and_long_input()
    {
        // Empty text and text without digits both return the given fallback.
        QCOMPARE(parse_number("", 7.0), 7.0);
        QCOMPARE(parse_number("abc", -1.0), -1.0);
        // Over- and underflow give a number or the fallback, never a crash.
        const double huge = parse_number(std::string(5000, '9'), 0);
        // Five thousand nines exceed the double range, so infinity and a very large finite value
        // both pass.
        QVERIFY(std::isinf(huge) || huge > 1e300);
        QVERIFY(std::isfinite(parse_number("1e99999999999999999999", 0)) ||
                std::isinf(parse_number("1e99999999999999999999", 0)));
        // Underflow reads as 0, not as the fallback 5.
        QCOMPARE(parse_number("1e-99999999999", 5), 0.0);
        const std::string zeros = "1." + std::string(4000, '0') + "1";
        // A fraction with thousands of digits may round, but it must never yield NaN.
        QVERIFY(!std::isnan(parse_number(zeros, 0)));
        (void)parse_coordinate(std::string(100000, '7') + "\xB0" + std::string(100000, '8') + "'");
    }

    // Sign and hemisphere letter combine: a minus or an S/W turns the value negative, and both
    // together cancel. Text that is not a coordinate gives NaN, except a bare number, which gives
    // 0.
    void typed_coordinates_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("north") << QByteArray("46\xB0" "30'0\"") << 46.5;
        QTest::newRow("lower-case s") << QByteArray("46\xB0" "30'0\"s") << -46.5;
        QTest::newRow("minus and S cancel") << QByteArray("-46\xB0" "30'0\"S") << 46.5;
        QTest::newRow("minus") << QByteArray("  -46\xB0" "30'0\"") << -46.5;
        QTest::newRow("bare number is not read") << QByteArray("19") << 0.0;
        QTest::newRow("blank before letter") << QByteArray("46\xB0" "30'0\" S") << -46.5;
        QTest::newRow("blank after letter") << QByteArray("8\xB0" "15'0\"W ") << -8.25;
        // 8 + 15/60 + 36/3600 = 8 + 0.25 + 0.01 = 8.26.
        QTest::newRow("seconds") << QByteArray("8\xB0" "15'36\"E") << 8.26;
        QTest::newRow("UTF-8 degree sign") << QByteArray("46\xC2\xB0" "30'0\" S") << -46.5;
        QTest::newRow("ExifTool deg") << QByteArray("46 deg 30' 0\" N") << 46.5;
        QTest::newRow("ExifTool deg south") << QByteArray("46 deg 30' 0.00\" S") << -46.5;
        // A decimal comma also works in the minutes: 10 + 7.5/60 = 10.125.
        QTest::newRow("decimal comma minutes") << QByteArray("10\xB0" "7,5'") << 10.125;
        // Minutes and seconds are under 60: others are no position (NaN).
        const double none = std::nan("");
        QTest::newRow("75 minutes") << QByteArray("47\xB0" "75'00\"N") << none;
        QTest::newRow("60 seconds") << QByteArray("47\xB0 15' 60\" N") << none;
        // Without the degree sign the text reads as 1124 minutes, which exceeds 60 and so is no
        // position.
        QTest::newRow("lost degree sign") << QByteArray("1124'1.4\"E") << none;
        QTest::newRow("negative minutes") << QByteArray("47\xB0-15'") << none;
        // Any value just below 60 seconds is still accepted.
        QTest::newRow("59.9 seconds") << QByteArray("47\xB0" "15'59.9\"N") << 47 + 15 / 60.0 + 59.9 / 3600;
    }
    void typed_coordinates()
    {
        QFETCH(QByteArray, text);
        QFETCH(double, expected);
        // The result is a float; near 47 its spacing is about 4e-6, which is why the tolerance is
        // 1e-5 rather than tighter.
        const float value = parse_coordinate(text.toStdString());
        // NaN never compares equal, so the NaN rows are checked with isnan instead of a
        // difference.
        QVERIFY2(std::isnan(expected) ? std::isnan(value) : std::fabs(value - expected) < 1e-5,
                 qPrintable(QString::number(value, 'g', 9)));
    }

    void degree_minute_second_text()
    {
        const QString degree(QChar(0x00B0));
        QCOMPARE(coordinate_to_dms(47.5f, true), "47" + degree + "30'0\"N");
        // A negative value carries the minus in both the degrees and the minutes and takes the
        // letter S.
        QCOMPARE(coordinate_to_dms(-19.25f, true), "-19" + degree + "-15'0\"S");
        QCOMPARE(coordinate_to_dms(-47.5f, false), "-47" + degree + "-30'0\"W");
        // Zero gets the letter W for longitude and S for latitude, not E or N.
        QVERIFY(coordinate_to_dms(0.0f, false).endsWith('W'));
        QVERIFY(coordinate_to_dms(0.0f, true).endsWith('S'));
        QVERIFY(coordinate_to_dms(8.25f, false).endsWith('E'));
        // The letter helper agrees with the printer.
        for (float v : {-90.0f, -0.5f, 0.0f, 0.25f, 179.9f}) {
            // Each value's letter from hemisphere_letter must match the last character of the
            // printed text, for latitude and longitude.
            QCOMPARE(hemisphere_letter(v, true), coordinate_to_dms(v, true).back());
            QCOMPARE(hemisphere_letter(v, false), coordinate_to_dms(v, false).back());
        }
        // Round trip through the reader.
        const QString text = coordinate_to_dms(46.5f, true);
        // toLatin1 turns the degree character into a single byte, the form the typed-coordinate
        // rows above feed to the reader.
        QCOMPARE(parse_coordinate(text.toLatin1().toStdString()), 46.5f);
    }
};

// No application object is created, because every test here calls only free functions.
QTEST_APPLESS_MAIN(test_gps_coordinates)
#include "test_gps_coordinates.moc"
