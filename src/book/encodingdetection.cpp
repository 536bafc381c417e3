// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/encodingdetection.h"

#include "book/encodings.h"
#include "book/utf8evidence.h"

#include <memory>
#include <uchardet.h>

namespace book {

namespace {

    // Three parts of 8 KiB: the detector reads a few megabytes a second at best, so that this
    // costs a few milliseconds, and a book's letters tell it their set within a few hundred bytes.
    constexpr qint64 partBytes = qint64(8) << 10;
    constexpr qint64 wholeBytes = 3 * partBytes;
    // How far into a part its first line break is looked for.
    constexpr qsizetype lineSearch = 2048;
    // Fewer bytes that are not UTF-8 than this, and the detector guesses.
    constexpr qint64 fewestTellingBytes = 32;

    // The names the detector gives to sets of which a larger one is read instead, as browsers
    // do: the Windows code pages hold the ISO sets and more.
    QByteArray readAs(const QByteArray& detected)
    {
        static const std::pair<const char*, const char*> larger[]
            = { { "UHC", "windows-949" }, { "ISO-8859-9", "windows-1254" },
                  { "TIS-620", "windows-874" }, { "ISO-8859-11", "windows-874" } };
        for (const auto& [name, set] : larger) {
            if (detected.compare(name, Qt::CaseInsensitive) == 0)
                return set;
        }
        return detected;
    }

    // The sets the rule for books without a mark reads already.
    bool isWestern(const QByteArray& name)
    {
        for (const char* western :
            { "UTF-8", "windows-1252", "ISO-8859-1", "ISO-8859-15", "US-ASCII" }) {
            if (name == western || decoding::qtNameOf(name) == decoding::qtNameOf(western))
                return true;
        }
        return false;
    }

} // namespace

bool sampleIsWhole(qint64 bookSize) { return bookSize <= wholeBytes; }

QByteArray detectionSample(
    qint64 bookSize, const std::function<QByteArray(qint64 offset, qint64 count)>& read)
{
    if (sampleIsWhole(bookSize))
        return read(0, bookSize);
    QByteArray sample = read(0, partBytes);
    for (const qint64 offset : { (bookSize - partBytes) / 2, bookSize - partBytes }) {
        const QByteArray part = read(offset, partBytes);
        const qsizetype lineBreak = QByteArrayView(part).first(lineSearch).indexOf('\n');
        sample += '\n';
        sample += QByteArrayView(part).sliced(lineBreak + 1);
    }
    return sample;
}

std::optional<QByteArray> guessedEncoding(QByteArrayView sample)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(sample.data());
    if (decoding::utf8EvidenceOf(bytes, sample.size()).invalidBytes < fewestTellingBytes)
        return std::nullopt;
    const std::unique_ptr<uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
    if (!detector
        || uchardet_handle_data(detector.get(), sample.data(), size_t(sample.size())) != 0)
        return std::nullopt;
    uchardet_data_end(detector.get());
    const char* detected = uchardet_get_charset(detector.get());
    if (!detected || !*detected)
        return std::nullopt;
    const std::optional<QByteArray> name = encodingNamed(QString::fromLatin1(readAs(detected)));
    if (!name || isWestern(*name) || !decoding::LegacySet::named(*name))
        return std::nullopt;
    return name;
}

} // namespace book
