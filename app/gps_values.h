#pragma once
// The rules on the values of GPS tags that the undo follows: how ExifTool
// keeps a tag's value, what it takes back, when two values it gave are the
// same, and what request brings a file's tags back to a snapshot. Tags are
// keyed as a read with group names gives them ("GPS:GPSLatitude",
// "XMP-exif:GPSAltitude"), values as ExifTool gives them with -n.

#include "ko/exiftool.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The tag of a key, without its group.
QString tag_of(const QString& key);

// The name under which ExifTool writes a tag that a read with group names
// gave as group:name. MIE tags are written through their format's group
// only ("MIE-GPS:GPSLatitude=" is ignored, "MIE:GPSLatitude=" works).
QString write_name(const QString& key);

// How ExifTool keeps the value of a GPS tag, as the undo must know it to
// send it back and to judge what it reads back.
enum class value_kind {
    text,           // kept as it is
    numbers,        // blank-separated numbers, such as rationals
    time,           // the EXIF time stamp: hours, minutes and seconds, split on ':'
    xmp_coordinate, // an XMP latitude or longitude, read as signed degrees
};

value_kind kind_of(const QString& key);

// A number as ExifTool takes it back: -n gives a small or large one with an
// exponent ("1e-05"), of which ExifTool takes only the "1" where it looks
// for a decimal number, such as in an altitude. So it goes in fixed
// notation, with the digits it has: "1.25e-05" as "0.0000125".
QString fixed_notation(const QString& number);

// The numbers of a value of the given kind (not text); nothing unless every
// part is a finite number.
std::optional<std::vector<double>> numbers_of(value_kind kind, const QString& value);

// Whether two values of the tag key are the same: the same text, or the
// same numbers as far as ExifTool keeps them.
bool same_value(const QString& key, const QString& a, const QString& b);

// Whether a value of a snapshot is a number that ExifTool may not write
// back: one that is none, such as the "inf" of n/0 or the "undef" of 0/0.
bool unwritable_number(const QString& key, const QString& value);

// The tags in which a file now differs from its snapshot then: changed,
// missing or added, sorted. A tag that read "" and is missing differs too:
// it is a number that ExifTool could not write back (0/0 rationals) and had
// to delete.
QStringList differing_tags(const exif_tag_map& then, const exif_tag_map& now);

// What brings a file from its tags now back to its tags then: every tag of
// then whose value differs, into its own group; every tag that was not there
// then is deleted from the group it is in now. Nothing else is touched.
exif_tag_map restore_tags(const exif_tag_map& then, const exif_tag_map& now);
