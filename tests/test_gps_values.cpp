// The rules on GPS values: what differs between a snapshot and a file's tags
// as ExifTool reads them back, which values ExifTool cannot write, and the
// request that brings the tags back.
#include "gps_values.h"

#include <QtTest>

class test_gps_values : public QObject
{
    Q_OBJECT

    static exif_tag_map tags_of(const QStringList& assignments)
    {
        exif_tag_map tags;
        for (const QString& assignment : assignments)
            tags[assignment.section('=', 0, 0)] = assignment.section('=', 1);
        return tags;
    }
    static QStringList assignments_of(const exif_tag_map& tags)
    {
        QStringList assignments;
        for (const auto& [key, value] : tags)
            assignments << key + '=' + value;
        return assignments;
    }

private slots:
    void snapshot_against_the_file_data()
    {
        QTest::addColumn<QStringList>("then");
        QTest::addColumn<QStringList>("now");
        QTest::addColumn<QStringList>("differing");
        QTest::addColumn<QStringList>("unwritable");
        QTest::addColumn<QStringList>("restore");
        const QStringList none;
        QTest::newRow("same") << QStringList{"GPS:GPSMapDatum=WGS-84", "GPS:GPSAltitude=5"}
                              << QStringList{"GPS:GPSMapDatum=WGS-84", "GPS:GPSAltitude=5"} << none << none << none;
        // A text, also one that reads as a number, is sent as it was; a GPS
        // group that is touched gets its version as it was, or none.
        QTest::newRow("text") << QStringList{"GPS:GPSMapDatum=WGS-84", "GPS:GPSStatus=5", "GPS:GPSVersionID=2 3 0 0"}
                              << QStringList{"GPS:GPSMapDatum=TOKYO", "GPS:GPSStatus=5.0", "GPS:GPSVersionID=2 2 0 0"}
                              << QStringList{"GPS:GPSMapDatum", "GPS:GPSStatus", "GPS:GPSVersionID"} << none
                              << QStringList{"GPS:GPSMapDatum#=WGS-84", "GPS:GPSStatus#=5",
                                             "GPS:GPSVersionID#=2 3 0 0"};
        // Numbers as far as ExifTool keeps them: rationals to 10 digits, the
        // seconds of a time across the minute, XMP coordinates to 1e-8 minute.
        QTest::newRow("numbers kept")
            << QStringList{"GPS:GPSImgDirection=1234.5678", "GPS:GPSTimeStamp=10:20:59.9999999",
                           "XMP-exif:GPSLongitude=-0.0015"}
            << QStringList{"GPS:GPSImgDirection=1234.567797", "GPS:GPSTimeStamp=10:21:00",
                           "XMP-exif:GPSLongitude=-0.00150000001"}
            << none << none
            << QStringList{"GPS:GPSImgDirection#=1234.5678", "GPS:GPSTimeStamp#=10:20:59.9999999",
                           "GPS:GPSVersionID=", "XMP-exif:GPSLongitude#=-0.0015"};
        QTest::newRow("numbers changed")
            << QStringList{"GPS:GPSImgDirection=1234.5678", "XMP-exif:GPSLongitude=-0.0015"}
            << QStringList{"GPS:GPSImgDirection=1234.57", "XMP-exif:GPSLongitude=-0.0015000020575"}
            << QStringList{"GPS:GPSImgDirection", "XMP-exif:GPSLongitude"} << none
            << QStringList{"GPS:GPSImgDirection#=1234.5678", "GPS:GPSVersionID=", "XMP-exif:GPSLongitude#=-0.0015"};
        // Exponents go in fixed notation; n/0 and 0/0 are no numbers; an
        // empty value is deleted, then written empty where it can be.
        QTest::newRow("exponent, infinity, empty")
            << QStringList{"GPS:GPSAltitude=1.25e-05", "GPS:GPSDOP=inf", "GPS:GPSSpeed=undef", "GPS:GPSLatitude="}
            << QStringList{"GPS:GPSLatitude=1.5"}
            << QStringList{"GPS:GPSAltitude", "GPS:GPSDOP", "GPS:GPSLatitude", "GPS:GPSSpeed"}
            << QStringList{"GPS:GPSDOP", "GPS:GPSSpeed"}
            << QStringList{"GPS:GPSAltitude#=0.0000125", "GPS:GPSDOP#=inf", "GPS:GPSLatitude=", "GPS:GPSLatitude#^=",
                           "GPS:GPSSpeed#=undef", "GPS:GPSVersionID="};
        // A tag that was not there is deleted from its group; MIE's are
        // written through the MIE group. No version outside the GPS group.
        QTest::newRow("added and MIE") << QStringList{"MIE-GPS:GPSLatitude=1.5"}
                                       << QStringList{"XMP-exif:GPSAltitude=5"}
                                       << QStringList{"MIE-GPS:GPSLatitude", "XMP-exif:GPSAltitude"} << none
                                       << QStringList{"MIE:GPSLatitude#=1.5", "XMP-exif:GPSAltitude="};
    }
    void snapshot_against_the_file()
    {
        QFETCH(QStringList, then);
        QFETCH(QStringList, now);
        QFETCH(QStringList, differing);
        QFETCH(QStringList, unwritable);
        QFETCH(QStringList, restore);
        const exif_tag_map snapshot = tags_of(then);
        QCOMPARE(differing_tags(snapshot, tags_of(now)), differing);
        QStringList refused;
        for (const auto& [key, value] : snapshot)
            if (unwritable_number(key, value))
                refused << key;
        QCOMPARE(refused, unwritable);
        QCOMPARE(assignments_of(restore_tags(snapshot, tags_of(now))), restore);
    }
};

QTEST_APPLESS_MAIN(test_gps_values)
#include "test_gps_values.moc"
