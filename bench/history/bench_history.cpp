// The lasting history's costs: indexing a 200 000-line menu's text and a
// 1 MiB text (done on the recorder's thread, off the window's), and
// searches over 10 000 recorded pages, by word, title and address.
//   bench_history DIRECTORY [--pages N] [--runs N]
#include "history/history_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock never steps back, so the difference cannot be negative; the double-based
// milliseconds keep the fractions that short searches need.
double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes its own copy, so sorting leaves the caller's order alone. There must be at least one
// value. An even count gives the upper of the two middle values: 20 runs give index 10, the 11th
// smallest.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A page of about 2 KB of words; every page holds "gopher", one in a
// hundred "burrow", page n its own "wordN".
std::string PageText(int n) {
    std::string text;
    for (int line = 0; line < 40; ++line) {
        text += "line " + std::to_string(line) + " of page " + std::to_string(n) +
                " about gopher holes and menus";
        // Page 0 counts too, so 10000 pages hold "burrow" 100 times.
        if (line == 20 && n % 100 == 0)
            text += " burrow";
        if (line == 30)
            text += " word" + std::to_string(n);
        text += '\n';
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_history DIRECTORY [--pages N] [--runs N]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    int pages = 10000, runs = 20;
    // Options are read as name and value pairs: an unknown name is skipped together with its
    // value, and a last name without a value is ignored.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--pages") == 0)
            pages = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::atoi(argv[i + 1]);
    }
    // Whatever DIRECTORY held is deleted, so that the store starts empty and earlier pages cannot
    // add to the times or the hits. It must be a directory kept for this benchmark.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    corvane::HistoryStore store((dir / corvane::kHistoryFileName).string());
    if (!store.Usable()) {
        std::fprintf(stderr, "bench_history: %s\n", store.Failure().c_str());
        return 1;
    }

    // A menu of 200 000 lines as the window indexes it: its names, one a line.
    std::string menu;
    for (int i = 0; i < 200000; ++i)
        menu += "Menu line " + std::to_string(i) + " of a long gopher menu\n";
    // The clock starts only after the menu is built, so the time is that of Index alone.
    auto start = Clock::now();
    store.Index("gopher://127.0.0.1/1/long", "A long menu", '1', 1, menu);
    std::printf("index 200000-line menu: %.1f ms\n", MillisecondsSince(start));
    std::string mib;
    // Stops at the first whole line that reaches the limit, so the text is never shorter than
    // kIndexedTextLimit.
    while (mib.size() < corvane::kIndexedTextLimit)
        mib += "a text line with gopher words in it, and some more words to fill it\n";
    start = Clock::now();
    store.Index("gopher://127.0.0.1/0/mib", "A text of 1 MiB", '0', 2, mib);
    std::printf("index 1 MiB text: %.1f ms\n", MillisecondsSince(start));

    // Unlike the two timings above, this one includes building each page's text and address.
    start = Clock::now();
    for (int n = 0; n < pages; ++n)
        store.Index("gopher://127.0.0.1/0/page/" + std::to_string(n), "Page " + std::to_string(n),
                    '0', 100 + n, PageText(n));
    std::printf("recorded %d pages: %.0f ms\n", pages, MillisecondsSince(start));

    struct Query {
        const char* name;
        std::string text;
    };
    // The one-page word follows the page count (10000 pages ask for "word5000"), while the title
    // is fixed: page 4242 is recorded only when there are more than 4242 pages.
    const Query queries[] = {{"rare word", "burrow"},
                             {"one page's word", "word" + std::to_string(pages / 2)},
                             {"title", "Page 4242"},
                             {"address", "/page/777"},
                             {"common word", "gopher"}};
    double worst = 0;
    for (const Query& query : queries) {
        std::vector<double> times;
        size_t found = 0;
        for (int run = 0; run < runs; ++run) {
            start = Clock::now();
            found = store.Search(query.text).size();
            times.push_back(MillisecondsSince(start));
        }
        const double median = Median(times);
        // Keeps the largest of the medians, so a single slow run does not decide the last line
        // printed.
        worst = std::max(worst, median);
        std::printf("search %s (%zu hits): median %.2f ms\n", query.name, found, median);
    }
    std::printf("history search over %d pages, slowest query's median: %.2f ms\n", pages, worst);
    std::filesystem::remove_all(dir);
    return 0;
}
