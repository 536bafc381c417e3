// SPDX-License-Identifier: GPL-3.0-or-later
// The real program as a person meets it: launched on an X server and watched from outside, with
// no hook inside it. Measures the time until the window with the expected caption exists, the time
// until the window's text area shows its first paint, and the peak memory once it has settled.
//
//   launch_bench PROGRAM CAPTION empty|placed=WIDTHxHEIGHT|book [--snapshot FILE.ppm]
//                                         one launch; prints one line of figures. The first
//                                         paint is the text area's first paint (empty), its
//                                         first paint at that size, which the window has once
//                                         its first activation has placed it (placed), or its
//                                         first paint showing text (book)
//   launch_bench --floor BOOK             reading and decoding BOOK whole, in milliseconds
//   launch_bench --ready BOOK             reading BOOK as the program does, until a search has
//                                         gone through its whole text, in milliseconds
//   launch_bench --write-book BOOK BYTES latin|cyrillic
//                                         writes a generated book of exactly BYTES bytes
//   launch_bench --end-position BOOK      a reading place near the book's end, as the settings
//                                         file counts it
//
// bench/launch_bench.sh runs the whole set on a private X server and prints a table.

#include "../tests/support/bookdecoding.h"
#include "book/bookfile.h"
#include "book/bookreading.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QSysInfo>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Last: Xlib's macros (None, Bool, Status...) would otherwise clash with Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void sleepMilliseconds(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// ---------------------------------------------------------------------------------------------
// Generated books

// A fixed seed: every run of the benchmark reads the same text.
class Random {
public:
    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::uint32_t>(state >> 32);
    }
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint32_t>(bound)); }

private:
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
};

const std::vector<std::string>& latinWords()
{
    static const std::vector<std::string> words = { "the", "of", "and", "to", "in", "a", "that",
        "was", "he", "his", "with", "for", "had", "you", "not", "her", "which", "it", "as", "at",
        "from", "they", "but", "were", "this", "she", "all", "said", "would", "there", "their",
        "been", "one", "when", "into", "could", "little", "house", "morning", "evening", "river",
        "garden", "window", "letter", "friend", "mother", "father", "long", "road", "town", "quiet",
        "after", "before", "never", "always", "again", "under", "over", "light", "dark", "old",
        "young", "heart", "hand", "face", "door", "table", "night", "day", "walked", "looked",
        "thought", "answered", "remembered", "country", "winter", "summer", "bread", "water",
        "fire", "stone", "field", "horse", "carriage", "journey", "story", "book", "page", "master",
        "servant", "doctor", "captain", "children", "village", "church", "market" };
    return words;
}

// A word now and then with a letter beyond ASCII, still within Latin-1.
const std::vector<std::string>& accentedWords()
{
    static const std::vector<std::string> words
        = { "café", "naïve", "façade", "déjà", "rôle", "fiancée", "résumé", "señor" };
    return words;
}

const std::vector<std::string>& cyrillicWords()
{
    static const std::vector<std::string> words = { "и", "в", "не", "он", "на", "что", "она", "был",
        "как", "его", "она", "они", "было", "сказал", "когда", "только", "дом", "день", "ночь",
        "время", "рука", "глаза", "город", "дорога", "утро", "вечер", "река", "сад", "окно",
        "письмо", "друг", "мать", "отец", "долго", "тихо", "после", "перед", "никогда", "всегда",
        "опять", "свет", "старый", "молодой", "сердце", "лицо", "дверь", "стол", "шёл", "смотрел",
        "думал", "ответил", "вспомнил", "зима", "лето", "хлеб", "вода", "огонь", "камень", "поле",
        "лошадь", "книга", "страница", "доктор", "деревня", "церковь" };
    return words;
}

// Characters, not bytes: a line's length is what the reader sees.
int characterCount(const std::string& text)
{
    int count = 0;
    for (const unsigned char byte : text)
        count += (byte & 0xC0) != 0x80;
    return count;
}

std::string generatedLine(Random& random, bool cyrillic)
{
    const int target = 40 + random.below(51);
    std::string line;
    int characters = 0;
    for (;;) {
        const std::vector<std::string>& words = cyrillic ? cyrillicWords()
            : random.below(40) == 0                      ? accentedWords()
                                                         : latinWords();
        const std::string& word = words[static_cast<size_t>(random.below(int(words.size())))];
        const int wordCharacters = characterCount(word) + (line.empty() ? 0 : 1);
        if (characters + wordCharacters > 89)
            break;
        if (!line.empty())
            line += ' ';
        line += word;
        characters += wordCharacters;
        if (characters >= target)
            break;
    }
    line += random.below(3) == 0 ? ',' : '.';
    return line;
}

int writeBook(const char* path, long long size, bool cyrillic)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        std::fprintf(stderr, "launch_bench: cannot write %s\n", path);
        return 1;
    }
    Random random;
    std::string buffer;
    long long written = 0;
    int lineInParagraph = 0;
    // Stops while the rest still takes two full lines, so that the tail can be sized exactly.
    while (size - written - static_cast<long long>(buffer.size()) > 400) {
        buffer += generatedLine(random, cyrillic);
        buffer += '\n';
        if (++lineInParagraph == 12) {
            buffer += '\n';
            lineInParagraph = 0;
        }
        if (buffer.size() > (1 << 20)) {
            std::fwrite(buffer.data(), 1, buffer.size(), file);
            written += static_cast<long long>(buffer.size());
            buffer.clear();
        }
    }
    // The tail in ASCII words, cut to the byte: lines of at most 80 characters.
    long long rest = size - written - static_cast<long long>(buffer.size());
    while (rest > 0) {
        const long long length = std::min<long long>(rest - 1, 80);
        std::string line;
        while (static_cast<long long>(line.size()) < length) {
            if (!line.empty())
                line += ' ';
            line += latinWords()[static_cast<size_t>(random.below(int(latinWords().size())))];
        }
        line.resize(static_cast<size_t>(length));
        if (!line.empty() && line.back() == ' ')
            line.back() = '.';
        buffer += line;
        buffer += '\n';
        rest -= length + 1;
    }
    std::fwrite(buffer.data(), 1, buffer.size(), file);
    if (std::fclose(file) != 0) {
        std::fprintf(stderr, "launch_bench: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

// The first line start at or after 98 % of the bytes, counted as the settings file counts
// places: UTF-16 units, each line break as two (as if the file had CR LF).
int printEndPosition(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "launch_bench: cannot read %s\n", path);
        return 1;
    }
    const QByteArray bytes = file.readAll();
    qsizetype target = bytes.size() * 98 / 100;
    while (target > 0 && target < bytes.size() && bytes[target - 1] != '\n')
        ++target;
    long long units = 0;
    for (qsizetype i = 0; i < target; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n')
            units += 2;
        else if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1; // beyond the BMP: a surrogate pair
    }
    std::printf("%lld\n", units);
    return 0;
}

// The floor under any launch of a book: its bytes read whole and decoded as the program's
// whole-file rules decode them (line breaks normalised), nothing shown.
int printFloor(const char* path)
{
    QElapsedTimer timer;
    timer.start();
    try {
        const QString text = book::decodeBook(book::readWholeFile(QString::fromLocal8Bit(path)));
        const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
        std::printf(
            "floor %.1f ms (%lld characters)\n", milliseconds, static_cast<long long>(text.size()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "launch_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}

// How soon the program has the whole of a book's text, as it reads one: the bytes scanned, a
// screen near the end decoded, then a search for words not in the book, as Find makes: it waits
// for the rest of a book held whole to be decoded aside, and decodes a book held in part as it
// goes through it.
int printReady(const char* path)
{
    QElapsedTimer timer;
    timer.start();
    try {
        const book::BookText read = book::readBook(QString::fromLocal8Bit(path));
        const double scanned = double(timer.nsecsElapsed()) / 1e6;
        const qsizetype size = read.text->size();
        const QString screen = read.text->mid(size * 98 / 100, 4000);
        read.text->decodeInBackground();
        if (read.text->indexOf(QStringLiteral("words not in the book"), 0) >= 0)
            throw std::runtime_error("the words searched for are in the book");
        const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
        std::printf("ready %.1f ms (scanned in %.1f ms, %lld characters, %s, held %s)\n",
            milliseconds, scanned, static_cast<long long>(size),
            read.text->isOneBytePerCharacter() ? "one byte each" : "UTF-16",
            read.text->isHeldWhole() ? "whole" : "in part");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "launch_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Watching the window

// The window may vanish or not be viewable yet between two looks; such errors only mean "not yet".
int ignoreXError(Display*, XErrorEvent*) { return 0; }

struct Atoms {
    Atom clientList;
    Atom wmName;
    Atom utf8;
    Atom pid;
    Atom protocols;
    Atom deleteWindow;

    explicit Atoms(Display* display)
        : clientList(XInternAtom(display, "_NET_CLIENT_LIST", False))
        , wmName(XInternAtom(display, "_NET_WM_NAME", False))
        , utf8(XInternAtom(display, "UTF8_STRING", False))
        , pid(XInternAtom(display, "_NET_WM_PID", False))
        , protocols(XInternAtom(display, "WM_PROTOCOLS", False))
        , deleteWindow(XInternAtom(display, "WM_DELETE_WINDOW", False))
    {
    }
};

// A property's bytes (for format 32, longs as Xlib stores them).
std::vector<unsigned char> property(Display* display, Window window, Atom name, Atom type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned char> bytes;
    if (XGetWindowProperty(display, window, name, 0, 65536, False, type, &actualType, &format,
            &count, &after, &data)
            == Success
        && data) {
        const size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
        bytes.assign(data, data + count * unit);
    }
    if (data)
        XFree(data);
    return bytes;
}

std::vector<Window> clientWindows(Display* display, const Atoms& atoms)
{
    const std::vector<unsigned char> bytes
        = property(display, DefaultRootWindow(display), atoms.clientList, XA_WINDOW);
    std::vector<Window> windows(bytes.size() / sizeof(long));
    for (size_t i = 0; i < windows.size(); ++i) {
        long value = 0;
        std::memcpy(&value, bytes.data() + i * sizeof(long), sizeof(long));
        windows[i] = static_cast<Window>(value);
    }
    return windows;
}

std::string windowName(Display* display, const Atoms& atoms, Window window)
{
    std::vector<unsigned char> name = property(display, window, atoms.wmName, atoms.utf8);
    if (name.empty())
        name = property(display, window, XA_WM_NAME, AnyPropertyType);
    return std::string(name.begin(), name.end());
}

long windowPid(Display* display, const Atoms& atoms, Window window)
{
    const std::vector<unsigned char> bytes = property(display, window, atoms.pid, XA_CARDINAL);
    long pid = -1;
    if (bytes.size() >= sizeof(long))
        std::memcpy(&pid, bytes.data(), sizeof(long));
    return pid;
}

struct Region {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// 300 × 150 pixels, centred across, in the upper middle of the text area: clear of the menu bar
// above and of the status line below, which shows the reading progress before the book does.
bool regionOf(Display* display, Window window, Region& region)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    region.width = std::min(300, attributes.width);
    region.height = std::min(150, attributes.height);
    region.x = (attributes.width - region.width) / 2;
    region.y = std::max(0, attributes.height * 7 / 20 - region.height / 2);
    return true;
}

// 90 × 150 pixels at the lower right of the text area of a window of the given size, none while
// the window has another: what a window placed larger than it was first shown gains, which
// shows the page only once the window is painted at its new size.
bool placedRegionOf(Display* display, Window window, int width, int height, Region& region)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable
        || attributes.width != width || attributes.height != height || width < 120 || height < 210)
        return false;
    region.width = 90;
    region.height = 150;
    region.x = width - 120;
    region.y = height - 210;
    return true;
}

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::array<unsigned char, 3>> rgb;
};

// One colour channel of a pixel, scaled to 0..255: where the channel's bits are, measured once
// an image, so that watching the window takes as little of the processor as can be.
struct Channel {
    explicit Channel(unsigned long mask)
        : mask(mask)
    {
        while (mask != 0 && !((mask >> shift) & 1))
            ++shift;
        top = mask >> shift;
    }
    unsigned char of(unsigned long pixel) const
    {
        return top == 0 ? 0 : static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / top);
    }
    unsigned long mask;
    int shift = 0;
    unsigned long top = 0;
};

bool grab(Display* display, Window window, const Region& region, Pixels& pixels)
{
    XImage* image
        = XGetImage(display, window, region.x, region.y, static_cast<unsigned>(region.width),
            static_cast<unsigned>(region.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    pixels.width = region.width;
    pixels.height = region.height;
    pixels.rgb.resize(static_cast<size_t>(region.width) * static_cast<size_t>(region.height));
    const Channel red(image->red_mask);
    const Channel green(image->green_mask);
    const Channel blue(image->blue_mask);
    // Thirty-two bits a pixel in this machine's order, as Xvfb gives them, are read in place.
    const bool direct = image->bits_per_pixel == 32
        && image->byte_order
            == (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? LSBFirst : MSBFirst);
    for (int y = 0; y < region.height; ++y) {
        for (int x = 0; x < region.width; ++x) {
            unsigned long pixel;
            if (direct) {
                std::uint32_t word;
                std::memcpy(&word, image->data + y * image->bytes_per_line + x * 4, 4);
                pixel = word;
            } else {
                pixel = XGetPixel(image, x, y);
            }
            pixels.rgb[static_cast<size_t>(y * region.width + x)]
                = { red.of(pixel), green.of(pixel), blue.of(pixel) };
        }
    }
    XDestroyImage(image);
    return true;
}

bool saveSnapshot(const Pixels& pixels, const char* path)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", pixels.width, pixels.height);
    for (const auto& rgb : pixels.rgb)
        std::fwrite(rgb.data(), 1, 3, file);
    return std::fclose(file) == 0;
}

// What a window shows on Xvfb before its program has drawn anything.
constexpr std::array<unsigned char, 3> unpainted = { 0, 0, 0 };

bool isDark(const std::array<unsigned char, 3>& rgb)
{
    return rgb[0] < 100 && rgb[1] < 100 && rgb[2] < 100;
}

bool isLight(const std::array<unsigned char, 3>& rgb)
{
    return rgb[0] > 180 && rgb[1] > 180 && rgb[2] > 180;
}

// A row wholly in the unpainted colour means the window has not (or not all) been drawn: no row of
// text or page is ever that.
bool hasUnpaintedRow(const Pixels& pixels)
{
    for (int y = 0; y < pixels.height; ++y) {
        bool unpaintedRow = true;
        for (int x = 0; x < pixels.width && unpaintedRow; ++x)
            unpaintedRow = pixels.rgb[static_cast<size_t>(y * pixels.width + x)] == unpainted;
        if (unpaintedRow)
            return true;
    }
    return false;
}

// The empty window: painted once its text area is drawn, whatever it shows.
bool paintedEmpty(const Pixels& pixels) { return !pixels.rgb.empty() && !hasUnpaintedRow(pixels); }

// The page's colour, as the middle of a painted text area shows it.
std::array<unsigned char, 3> pageColour(const Pixels& pixels)
{
    return pixels.rgb[static_cast<size_t>(pixels.height / 2 * pixels.width + pixels.width / 2)];
}

bool wholly(const Pixels& pixels, const std::array<unsigned char, 3>& colour)
{
    return !pixels.rgb.empty()
        && std::all_of(pixels.rgb.begin(), pixels.rgb.end(),
            [&](const std::array<unsigned char, 3>& rgb) { return rgb == colour; });
}

// A book: painted once the page shows text, dark letters on a light page. A page still empty
// while the book is read does not count.
bool paintedBook(const Pixels& pixels)
{
    if (pixels.rgb.empty() || hasUnpaintedRow(pixels))
        return false;
    size_t dark = 0;
    size_t light = 0;
    for (const auto& rgb : pixels.rgb) {
        dark += isDark(rgb);
        light += isLight(rgb);
    }
    return dark >= 40 && light * 2 >= pixels.rgb.size();
}

long peakKilobytes(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Waits for the child to end, up to a number of milliseconds; true when it ended. Its exit status
// goes to status.
bool waitForExit(pid_t pid, int milliseconds, int& status)
{
    const Clock::time_point start = Clock::now();
    while (millisecondsSince(start) < milliseconds) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return true;
        sleepMilliseconds(10);
    }
    return false;
}

void closeWindow(Display* display, const Atoms& atoms, Window window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atoms.protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(atoms.deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// What a launch waits for: a book's text painted, or an empty page painted, at any size or at the
// size the settings file gives the window (once its first activation has placed it).
struct Awaited {
    bool book = false;
    int width = 0;
    int height = 0;
};

int launch(
    const char* program, const std::string& caption, const Awaited& awaited, const char* snapshot)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "launch_bench: no X display (is DISPLAY set?)\n");
        return 1;
    }
    // The program must not inherit our connection to the server.
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    XSetErrorHandler(ignoreXError);
    const Atoms atoms(display);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("launch_bench: fork");
        return 1;
    }
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            dup2(devNull, STDOUT_FILENO);
        execl(program, program, static_cast<char*>(nullptr));
        std::perror("launch_bench: cannot start the program");
        _exit(127);
    }

    Window window = 0;
    double captionMs = -1;
    double paintMs = -1;
    Pixels pixels;
    // Waiting for the window placed: the colour of its page, once its first paint shows it.
    std::optional<std::array<unsigned char, 3>> page;
    int status = 0;
    // Generous: the program as it stands reads a whole book before it shows it.
    constexpr double giveUpMs = 180000;
    while (captionMs < 0 || paintMs < 0) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "launch_bench: the program ended before it was shown\n");
            XCloseDisplay(display);
            return 1;
        }
        if (millisecondsSince(start) > giveUpMs) {
            std::fprintf(stderr, "launch_bench: %s after %.0f s (caption \"%s\")\n",
                captionMs < 0 ? "no window with that caption" : "no text painted", giveUpMs / 1000,
                window ? windowName(display, atoms, window).c_str() : "");
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            XCloseDisplay(display);
            return 1;
        }
        if (captionMs < 0) {
            for (const Window client : clientWindows(display, atoms)) {
                const long clientPid = windowPid(display, atoms, client);
                if (clientPid >= 0 && clientPid != pid)
                    continue;
                if (windowName(display, atoms, client) == caption) {
                    window = client;
                    captionMs = millisecondsSince(start);
                    break;
                }
                // The caption may come after the first paint: watch the window meanwhile.
                if (!window && clientPid == pid)
                    window = client;
            }
        }
        Region region;
        if (paintMs < 0 && !page && window && regionOf(display, window, region)
            && grab(display, window, region, pixels)
            && (awaited.book ? paintedBook(pixels) : paintedEmpty(pixels))) {
            if (awaited.width > 0)
                page = pageColour(pixels);
            else
                paintMs = millisecondsSince(start);
        }
        if (paintMs < 0 && page
            && placedRegionOf(display, window, awaited.width, awaited.height, region)
            && grab(display, window, region, pixels) && wholly(pixels, *page))
            paintMs = millisecondsSince(start);
        if (captionMs < 0 || paintMs < 0)
            sleepMilliseconds(2);
    }
    if (snapshot && !saveSnapshot(pixels, snapshot))
        std::fprintf(stderr, "launch_bench: cannot write %s\n", snapshot);

    // The peak once the program has settled: no new high for 1.5 s, or 20 s at most.
    long peak = peakKilobytes(pid);
    {
        const Clock::time_point settling = Clock::now();
        Clock::time_point lastChange = settling;
        while (millisecondsSince(lastChange) < 1500 && millisecondsSince(settling) < 20000) {
            sleepMilliseconds(50);
            const long now = peakKilobytes(pid);
            if (now != peak) {
                peak = now;
                lastChange = Clock::now();
            }
        }
    }

    closeWindow(display, atoms, window);
    const char* ending = "closed";
    bool clean = true;
    if (!waitForExit(pid, 10000, status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ending = "KILLED: did not end within 10 s of the close";
        clean = false;
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ending = "ENDED BADLY on close";
        clean = false;
    }
    XCloseDisplay(display);

    std::printf("caption %8.1f ms   first paint %8.1f ms   peak %7.1f MiB   %s\n", captionMs,
        paintMs, double(peak) / 1024.0, ending);
    return clean ? 0 : 2;
}

int usage()
{
    std::fprintf(stderr,
        "usage: launch_bench PROGRAM CAPTION empty|placed=WIDTHxHEIGHT|book [--snapshot FILE.ppm]\n"
        "       launch_bench --floor BOOK\n"
        "       launch_bench --ready BOOK\n"
        "       launch_bench --write-book BOOK BYTES latin|cyrillic\n"
        "       launch_bench --end-position BOOK\n");
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--floor") == 0)
        return printFloor(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--ready") == 0)
        return printReady(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--end-position") == 0)
        return printEndPosition(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "--write-book") == 0) {
        const long long size = std::atoll(argv[3]);
        const std::string script = argv[4];
        if (size <= 0 || (script != "latin" && script != "cyrillic"))
            return usage();
        return writeBook(argv[2], size, script == "cyrillic");
    }
    if ((argc == 4 || argc == 6) && argv[1][0] != '-') {
        const std::string kind = argv[3];
        Awaited awaited;
        awaited.book = kind == "book";
        if (kind.rfind("placed=", 0) == 0
            && std::sscanf(kind.c_str(), "placed=%dx%d", &awaited.width, &awaited.height) != 2)
            return usage();
        if (kind != "empty" && kind != "book" && awaited.width <= 0)
            return usage();
        const char* snapshot = nullptr;
        if (argc == 6) {
            if (std::strcmp(argv[4], "--snapshot") != 0)
                return usage();
            snapshot = argv[5];
        }
        return launch(argv[1], argv[2], awaited, snapshot);
    }
    return usage();
}
