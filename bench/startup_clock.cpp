// Start-up time and peak memory of Qt programs, each start measured from
// the X server's side: an X client that watches every top-level window from
// its creation (the Damage extension reports drawing into it) and waits for
// events, so nothing polls and no paint right after the map is missed.
//
//   startup_clock RUNS NAME=PROGRAM...
//
// Runs the programs in turn, RUNS times each after one unmeasured start of
// each, on the display of $DISPLAY where no other client makes windows. For
// each start: exec -> first top-level window mapped -> first drawing into
// it, and the peak resident memory (the child's maximum RSS, read when it
// is ended shortly after its first paint). Prints the medians, the ratios
// of the first program against each of the others, and its goals against
// the one named "label": first painted frame <= 1.10x, peak RSS <= 1.07x.
// A ratio is the median of the starts' paired ratios: each start of the
// first program against the other's start of the same turn, so that a
// change in the machine's load falls on both sides of each ratio. The last
// line ("goal-ratios ...") gives the two goal ratios for bench/startup to
// gather.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// After the first paint, the program runs this long before it is ended, so
// the memory it takes once started counts too.
constexpr auto kSettle = std::chrono::milliseconds(300);
constexpr auto kDeadline = std::chrono::seconds(20);

struct Sample
{
    double mappedMs;
    double paintedMs;
    long peakKib;
};

struct Program
{
    std::string name;
    std::string path;
    std::vector<Sample> samples;
};

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

[[noreturn]] void die(const std::string& message)
{
    std::fprintf(stderr, "startup_clock: %s\n", message.c_str());
    std::exit(1);
}

class Display
{
public:
    Display()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            die("cannot connect to the X server of $DISPLAY");
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            die("the X server has no Damage extension");
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(connection_,
            xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~Display() { xcb_disconnect(connection_); }

    // Starts program and times it; nothing when it showed no window.
    std::optional<Sample> measure(const std::string& program)
    {
        drain();
        const Clock::time_point start = Clock::now();
        const pid_t pid = fork();
        if (pid < 0)
            die(std::string("fork: ") + std::strerror(errno));
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }

        std::map<xcb_window_t, xcb_damage_damage_t> watched;
        xcb_window_t main = XCB_NONE;
        std::optional<Clock::time_point> mapped;
        std::optional<Clock::time_point> painted;
        while (!painted) {
            xcb_generic_event_t* event = next(start + kDeadline);
            if (!event)
                break;
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (created->parent == root_) {
                    const xcb_damage_damage_t damage = xcb_generate_id(connection_);
                    xcb_damage_create(
                        connection_, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    xcb_flush(connection_);
                    watched[created->window] = damage;
                }
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!mapped && watched.count(map->window)) {
                    mapped = Clock::now();
                    main = map->window;
                }
            } else if (type == damageEvent_) {
                const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                if (mapped && damage->drawable == main)
                    painted = Clock::now();
                // Emptied, so that the next drawing is reported too.
                xcb_damage_subtract(connection_, damage->damage, XCB_NONE, XCB_NONE);
                xcb_flush(connection_);
            }
            free(event);
        }
        if (painted)
            usleep(std::chrono::duration_cast<std::chrono::microseconds>(kSettle).count());

        kill(pid, SIGTERM);
        int status = 0;
        rusage usage {};
        while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
        for (const auto& [window, damage] : watched)
            xcb_damage_destroy(connection_, damage);
        xcb_flush(connection_);
        if (!painted)
            return std::nullopt;
        return Sample { ms(*mapped - start), ms(*painted - start), usage.ru_maxrss };
    }

private:
    // The next event, waiting until the deadline; null when it has passed.
    xcb_generic_event_t* next(Clock::time_point deadline)
    {
        for (;;) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
                return event;
            if (xcb_connection_has_error(connection_))
                die("lost the X server");
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return nullptr;
            pollfd fd { xcb_get_file_descriptor(connection_), POLLIN, 0 };
            poll(&fd, 1, int(left.count()));
        }
    }

    // Drops what the last start left behind: its windows' destruction and
    // errors for damage objects on windows already gone.
    void drain()
    {
        sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            free(event);
    }
    void sync() { free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    uint8_t damageEvent_;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Medians
{
    double mapped;
    double painted;
    double peak;
};

// The median over the turns of a's sample divided by b's.
double pairedRatio(const Program& a, const Program& b, double (*field)(const Sample&))
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.samples.size() && i < b.samples.size(); ++i)
        ratios.push_back(field(a.samples[i]) / field(b.samples[i]));
    return median(ratios);
}

double mappedOf(const Sample& s)
{
    return s.mappedMs;
}
double paintedOf(const Sample& s)
{
    return s.paintedMs;
}
double peakOf(const Sample& s)
{
    return double(s.peakKib);
}

Medians medians(const Program& p)
{
    std::vector<double> mapped, painted, peak;
    for (const Sample& s : p.samples) {
        mapped.push_back(s.mappedMs);
        painted.push_back(s.paintedMs);
        peak.push_back(double(s.peakKib));
    }
    return { median(mapped), median(painted), median(peak) };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        die("usage: startup_clock RUNS NAME=PROGRAM NAME=PROGRAM...");
    const int runs = std::atoi(argv[1]);
    if (runs < 1)
        die("RUNS must be at least 1");
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::size_t eq = arg.find('=');
        if (eq == std::string::npos)
            die("not NAME=PROGRAM: " + arg);
        programs.push_back({ arg.substr(0, eq), arg.substr(eq + 1), {} });
    }

    Display display;
    // One unmeasured start of each first, so that all begin with warm caches;
    // then the programs in turn, so that a change in the machine's load
    // falls on all of them alike.
    for (int run = -1; run < runs; ++run)
        for (Program& p : programs) {
            const std::optional<Sample> sample = display.measure(p.path);
            if (!sample)
                die(p.path + " showed no painted window within 20 s");
            if (run >= 0)
                p.samples.push_back(*sample);
        }

    std::printf("\nstart-up and memory, medians of %d starts each, in turns\n", runs);
    std::printf("%-16s %14s %14s %14s\n", "program", "exec->mapped", "exec->painted", "peak RSS");
    std::vector<Medians> m;
    for (const Program& p : programs) {
        m.push_back(medians(p));
        std::printf("%-16s %11.1f ms %11.1f ms %10.0f KiB\n", p.name.c_str(), m.back().mapped,
            m.back().painted, m.back().peak);
    }
    std::printf("ratios of each turn's pair, their median\n");
    for (std::size_t i = 1; i < programs.size(); ++i)
        std::printf("%-16s %13.2fx %13.2fx %13.2fx\n", (programs[0].name + "/" + programs[i].name).c_str(),
            pairedRatio(programs[0], programs[i], mappedOf), pairedRatio(programs[0], programs[i], paintedOf),
            pairedRatio(programs[0], programs[i], peakOf));

    for (std::size_t i = 1; i < programs.size(); ++i) {
        if (programs[i].name != "label")
            continue;
        const struct
        {
            const char* measure;
            double ratio;
            double goal;
        } goals[] = {
            { "first painted frame / one-label window", pairedRatio(programs[0], programs[i], paintedOf),
                1.10 },
            { "peak resident memory / one-label window", pairedRatio(programs[0], programs[i], peakOf),
                1.07 },
        };
        std::printf("\n%-46s %9s %9s  %s\n", "measure", "ratio", "goal", "result");
        for (const auto& g : goals) {
            const bool pass = g.ratio <= g.goal;
            std::printf(
                "%-46s %8.2fx %5s%.2fx  %s\n", g.measure, g.ratio, "<=", g.goal, pass ? "pass" : "MISS");
        }
        std::printf("goal-ratios %.3f %.3f\n", goals[0].ratio, goals[1].ratio);
    }
    return 0;
}
