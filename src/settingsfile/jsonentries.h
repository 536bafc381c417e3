// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

namespace settingsfile {

// The objects of a per-user store's file, a JSON array of them. They are read one by one, so
// that a file cut short or damaged past some point still gives every whole object before it;
// `whole` tells whether the bytes were such an array to their end (or no bytes at all).
struct JsonEntries {
    QList<QJsonObject> objects;
    bool whole = true;
};
JsonEntries readJsonEntries(const QByteArray& bytes);

// The array written one object a line, so that a file cut anywhere keeps its lines before.
QByteArray writeJsonEntries(const QList<QJsonObject>& objects);

// Whether the value is a whole number from 0 to largest.
bool isWholeNumber(const QJsonValue& value, double largest);
// Whether the value is an entry's time, milliseconds since the epoch, as many as a double holds
// exactly; or none, for an entry of a file written before entries had times.
bool isEntryTime(const QJsonValue& value);

} // namespace settingsfile
