// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/encodings.h"

#include <QStringDecoder>

namespace book {

namespace {

    // Encodings read in without a choice of a reader's, from their marks, or known by other
    // names: UTF-16 in either byte order, and the Korean superset of EUC-KR, which Qt's decoder
    // calls by the name of its standard.
    struct Other {
        ChoosableEncoding encoding;
        const char* qtName;
    };
    const Other others[] = {
        { { "Unicode (UTF-16LE)", "UTF-16LE" }, "UTF-16LE" },
        { { "Unicode (UTF-16BE)", "UTF-16BE" }, "UTF-16BE" },
        { { "Korean (Windows-949)", "windows-949" }, "KSC_5601" },
    };

    // The known encoding whose name, display name, or name in Qt's decoder (the same as its
    // name for those a reader chooses) is that name, in any case.
    const ChoosableEncoding* knownAs(const QString& name, bool byDisplayName)
    {
        const auto is = [&name](const char* known) {
            return name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0;
        };
        for (const ChoosableEncoding& encoding : choosableEncodings()) {
            if (is(encoding.name) || (byDisplayName && is(encoding.displayName)))
                return &encoding;
        }
        for (const Other& other : others) {
            if (is(other.encoding.name) || is(other.qtName)
                || (byDisplayName && is(other.encoding.displayName)))
                return &other.encoding;
        }
        return nullptr;
    }

} // namespace

const std::vector<ChoosableEncoding>& choosableEncodings()
{
    static const std::vector<ChoosableEncoding> encodings {
        { "Unicode (UTF-8)", "UTF-8" },
        { "Western (Windows-1252)", "windows-1252" },
        { "Central European (Windows-1250)", "windows-1250" },
        { "Cyrillic (Windows-1251)", "windows-1251" },
        { "Cyrillic (KOI8-R)", "KOI8-R" },
        { "Cyrillic (KOI8-U)", "KOI8-U" },
        { "Cyrillic (DOS 866)", "IBM866" },
        { "Greek (Windows-1253)", "windows-1253" },
        { "Turkish (Windows-1254)", "windows-1254" },
        { "Hebrew (Windows-1255)", "windows-1255" },
        { "Arabic (Windows-1256)", "windows-1256" },
        { "Baltic (Windows-1257)", "windows-1257" },
        { "Vietnamese (Windows-1258)", "windows-1258" },
        { "Chinese Simplified (GB18030)", "GB18030" },
        { "Chinese Traditional (Big5)", "Big5" },
        { "Japanese (Shift_JIS)", "Shift_JIS" },
        { "Japanese (EUC-JP)", "EUC-JP" },
        { "Korean (EUC-KR)", "EUC-KR" },
    };
    return encodings;
}

std::optional<QByteArray> encodingNamed(QStringView typed)
{
    const QString name = typed.trimmed().toString();
    if (name.isEmpty())
        return std::nullopt;
    for (const char* orderless : { "UTF-16", "UTF16", "UCS-2" }) {
        if (name.compare(QLatin1String(orderless), Qt::CaseInsensitive) == 0)
            return QByteArray("UTF-16");
    }
    if (const ChoosableEncoding* known = knownAs(name, true))
        return QByteArray(known->name);
    const QByteArray latin1 = name.toLatin1();
    if (QString::fromLatin1(latin1) != name || !QStringDecoder(latin1.constData()).isValid())
        return std::nullopt;
    const QByteArray qtName = decoding::qtNameOf(latin1);
    if (const ChoosableEncoding* known = knownAs(QString::fromLatin1(qtName), false))
        return QByteArray(known->name);
    if (!decoding::LegacySet::named(qtName))
        return std::nullopt;
    return qtName;
}

QByteArray utf16NameFor(const QByteArray& start)
{
    if (start.startsWith("\xFF\xFE"))
        return "UTF-16LE";
    if (start.startsWith("\xFE\xFF"))
        return "UTF-16BE";
    // Line breaks and spaces, which every text has, are a zero and their ASCII byte in its
    // order; the other order makes them characters (U+0A00, U+2000) that books hardly hold.
    const auto isSpace = [](char byte) { return byte == '\n' || byte == '\r' || byte == ' '; };
    qsizetype bigEndian = 0;
    qsizetype littleEndian = 0;
    for (qsizetype i = 0; i + 1 < start.size(); i += 2) {
        bigEndian += start[i] == '\0' && isSpace(start[i + 1]);
        littleEndian += isSpace(start[i]) && start[i + 1] == '\0';
    }
    return bigEndian > littleEndian ? "UTF-16BE" : "UTF-16LE";
}

QString displayNameOf(const QByteArray& name)
{
    const ChoosableEncoding* known = knownAs(QString::fromLatin1(name), false);
    return QString::fromLatin1(known ? known->displayName : name.constData());
}

namespace decoding {

    std::optional<Encoding> encodingFor(const QByteArray& name)
    {
        if (name == "UTF-8")
            return Encoding { Form::Utf8 };
        if (name == "windows-1252")
            return Encoding { Form::Windows1252 };
        if (name == "UTF-16LE")
            return Encoding { Form::Utf16LittleEndian };
        if (name == "UTF-16BE")
            return Encoding { Form::Utf16BigEndian };
        if (const LegacySet* set = LegacySet::named(name))
            return Encoding { Form::Legacy, set };
        return std::nullopt;
    }

    QByteArray nameOf(const Encoding& encoding)
    {
        switch (encoding.form) {
        case Form::Utf8:
            return "UTF-8";
        case Form::Windows1252:
            return "windows-1252";
        case Form::Utf16LittleEndian:
            return "UTF-16LE";
        case Form::Utf16BigEndian:
            return "UTF-16BE";
        case Form::Legacy:
            break;
        }
        return encoding.legacy->name();
    }

    TextEncoding textEncodingOf(const Encoding& encoding)
    {
        const QByteArray name = nameOf(encoding);
        return { name, displayNameOf(name), encoding.form == Form::Utf8 };
    }

} // namespace decoding

} // namespace book
