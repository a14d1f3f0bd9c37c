#include "gps_values.h"

#include <QSet>

#include <algorithm>
#include <cmath>

QString tag_of(const QString& key) { return key.mid(key.indexOf(QLatin1Char(':')) + 1); }

QString write_name(const QString& key)
{
    if (key.startsWith(QLatin1String("MIE-"))) {
        const int colon = key.indexOf(QLatin1Char(':'));
        return QStringLiteral("MIE") + key.mid(colon);
    }
    return key;
}

value_kind kind_of(const QString& key)
{
    static const QSet<QString> texts{
        QStringLiteral("GPSAreaInformation"), QStringLiteral("GPSDateStamp"),  QStringLiteral("GPSMapDatum"),
        QStringLiteral("GPSMeasureMode"),     QStringLiteral("GPSProcessingMethod"), QStringLiteral("GPSSatellites"),
        QStringLiteral("GPSStatus"),
    };
    static const QSet<QString> coordinates{
        QStringLiteral("GPSLatitude"), QStringLiteral("GPSLongitude"), QStringLiteral("GPSDestLatitude"),
        QStringLiteral("GPSDestLongitude"),
    };
    const QString tag = tag_of(key);
    if (texts.contains(tag) || tag.endsWith(QLatin1String("Ref")))
        return value_kind::text;
    if (tag == QLatin1String("GPSTimeStamp"))
        return value_kind::time;
    if (key.startsWith(QLatin1String("XMP")) && coordinates.contains(tag))
        return value_kind::xmp_coordinate;
    return value_kind::numbers;
}

QString fixed_notation(const QString& number)
{
    const int exponent = number.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (exponent < 0 || !ok || !std::isfinite(value))
        return number;
    const int point = number.indexOf(QLatin1Char('.'));
    const int digits = point < 0 || point > exponent ? 0 : exponent - point - 1;
    return QString::number(value, 'f', std::max(0, digits - number.mid(exponent + 1).toInt()));
}

std::optional<std::vector<double>> numbers_of(value_kind kind, const QString& value)
{
    std::vector<double> numbers;
    for (const QString& part : value.split(QLatin1Char(kind == value_kind::time ? ':' : ' '))) {
        bool ok = false;
        numbers.push_back(part.toDouble(&ok));
        if (!ok || !std::isfinite(numbers.back()))
            return std::nullopt;
    }
    return numbers;
}

bool unwritable_number(const QString& key, const QString& value)
{
    const value_kind kind = kind_of(key);
    return kind != value_kind::text && !value.isEmpty() && !numbers_of(kind, value);
}

bool same_value(const QString& key, const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const value_kind kind = kind_of(key);
    if (kind == value_kind::text)
        return false;
    const auto xs = numbers_of(kind, a);
    const auto ys = numbers_of(kind, b);
    if (!xs || !ys || xs->size() != ys->size())
        return false;
    if (kind == value_kind::time) {
        // Hours, minutes and seconds are written as rationals within 1e-8 of
        // them, and read back whole, whole and to 9 decimals: the seconds
        // (under 60) come back within 6e-7 s, here allowed twice that.
        // Compared as seconds of the day, as seconds that come back as
        // 60.000000000 are read as the next minute.
        const auto seconds = [](const std::vector<double>& t) { return (t[0] * 60 + t[1]) * 60 + t[2]; };
        return xs->size() == 3 && std::fabs(seconds(*xs) - seconds(*ys)) <= 60 * 2e-8 + 1e-9;
    }
    for (size_t i = 0; i < xs->size(); ++i) {
        const double x = xs->at(i);
        const double y = ys->at(i);
        // An XMP coordinate is written as degrees and minutes to 8 decimals,
        // within 0.5e-8 minute of it, whatever its size: it may differ by
        // up to one unit of the 8th decimal of a minute, 1e-8 / 60 degree.
        // Other numbers are written as rationals within 1e-8 of them, and
        // read back to 10 digits (1234.5678 as 1234.567797).
        const double bound =
            kind == value_kind::xmp_coordinate ? 1e-8 / 60 : 2e-8 * std::max(std::fabs(x), std::fabs(y));
        if (std::fabs(x - y) > bound)
            return false;
    }
    return true;
}

QStringList differing_tags(const exif_tag_map& then, const exif_tag_map& now)
{
    QStringList names;
    for (const auto& [key, value] : then) {
        const auto current = now.find(key);
        if (current == now.end() || !same_value(key, current->second, value))
            names << key;
    }
    for (const auto& [key, value] : now)
        if (then.find(key) == then.end())
            names << key;
    names.sort();
    return names;
}

namespace {

// Writes a tag of a snapshot back as it was, numerically, every number in
// fixed notation. "-Tag#=" would delete a tag whose value was empty:
// "-Tag#^=" writes the empty value, but only into a text tag; for a number
// that reads "" (0/0 rationals) ExifTool skips it with a warning and would
// leave what the change wrote. So the tag is deleted first, in the same
// request: ExifTool keeps the last assignment of a tag that it can convert,
// the empty text where it can, else the deletion. (The map sends "Tag"
// before "Tag#^".)
void put_restored(exif_tag_map& tags, const QString& key, const QString& value)
{
    if (value.isEmpty()) {
        tags[write_name(key)] = QString();
        tags[write_name(key) + QLatin1String("#^")] = QString();
    } else if (kind_of(key) == value_kind::text) {
        tags[write_name(key) + QLatin1Char('#')] = value;
    } else {
        QStringList numbers = value.split(QLatin1Char(' '));
        for (QString& number : numbers)
            number = fixed_notation(number);
        tags[write_name(key) + QLatin1Char('#')] = numbers.join(QLatin1Char(' '));
    }
}

} // namespace

exif_tag_map restore_tags(const exif_tag_map& then, const exif_tag_map& now)
{
    exif_tag_map tags;
    bool touches_gps = false;
    for (const auto& [key, value] : then) {
        const auto current = now.find(key);
        if (current != now.end() && current->second == value)
            continue;
        put_restored(tags, key, value);
        touches_gps = touches_gps || key.startsWith(QLatin1String("GPS:"));
    }
    for (const auto& [key, value] : now) {
        if (then.find(key) == then.end()) {
            tags[write_name(key)] = QString();
            touches_gps = touches_gps || key.startsWith(QLatin1String("GPS:"));
        }
    }
    // ExifTool gives a GPS directory it creates a version tag of its own, and
    // drops a directory whose last other tags it deletes, version and all: the
    // version is written as it was in the same request.
    const QString version = QStringLiteral("GPS:GPSVersionID");
    const auto then_version = then.find(version);
    if (touches_gps && then_version == then.end())
        tags[version] = QString();
    else if (touches_gps)
        put_restored(tags, version, then_version->second);
    return tags;
}
