/* Watches windows' pixels on an X display in steps of well under a millisecond
 * and sends keys with XTest, for the window benchmark. Built by it with cc.
 *
 *   screen_probe DISPLAY
 *
 * Reads one command a line and answers each with one line; times are
 * CLOCK_MONOTONIC seconds (Python's time.monotonic()).
 *
 *   window PID EXCLUDED TIMEOUT_MS
 *       -> "window WID WIDTH HEIGHT T": the first window of the window
 *          manager's client list whose _NET_WM_PID is PID and that is not
 *          one of EXCLUDED (comma-separated ids, 0 for none) once it is
 *          viewable.
 *   any WID TIMEOUT_MS CLAUSE...
 *       -> "ok T I" once clause I (from 0) holds, as wait below.
 *   wait WID TIMEOUT_MS CLAUSE...
 *       -> "ok T" once every clause holds in one read of each. A clause is
 *          X,Y,W,H,RLO,RHI,GLO,GHI,BLO,BHI,MIN,MAX: the window's rectangle
 *          holds from MIN to MAX pixels whose red, green and blue lie in
 *          those ranges (MAX -1: no upper bound).
 *   key WID KEYS X Y W H TIMEOUT_MS
 *       -> "ok T0 T1": T0 just before KEYS are sent, T1 the first read of
 *          the rectangle that differs from the one read before them.
 *   size WID
 *       -> "size WIDTH HEIGHT" of the window now.
 *   keys KEYS
 *       -> "sent T". KEYS are keysym names, with "+" for held modifiers
 *          ("Next", "ctrl+End").
 *
 * Every other outcome is "timeout" or "error TEXT".
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kMaxClauses = 8, kMaxKeys = 4, kMaxExcluded = 16 };
static const long kStepNanoseconds = 250000;

static Display* display;

static int IgnoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void Step(void) {
    struct timespec t = {0, kStepNanoseconds};
    nanosleep(&t, NULL);
}

static unsigned long Property(Window w, const char* name, unsigned long** values) {
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = NULL;
    *values = NULL;
    if (XGetWindowProperty(display, w, XInternAtom(display, name, False), 0, 1 << 16, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) != Success ||
        !data)
        return 0;
    if (format != 32) {
        XFree(data);
        return 0;
    }
    *values = (unsigned long*)data;
    return count;
}

static int Viewable(Window w, int* width, int* height) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable)
        return 0;
    *width = a.width;
    *height = a.height;
    return 1;
}

static void FindWindow(unsigned long pid, const char* excludedText, long timeoutMs) {
    unsigned long excluded[kMaxExcluded];
    int excludedCount = 0;
    for (const char* p = excludedText; *p && excludedCount < kMaxExcluded;) {
        char* end;
        excluded[excludedCount++] = strtoul(p, &end, 0);
        p = *end == ',' ? end + 1 : end + strlen(end);
    }
    const double deadline = Now() + (double)timeoutMs / 1000;
    while (Now() < deadline) {
        unsigned long* clients;
        const unsigned long count =
            Property(DefaultRootWindow(display), "_NET_CLIENT_LIST", &clients);
        for (unsigned long i = 0; i < count; ++i) {
            int skip = 0;
            for (int e = 0; e < excludedCount; ++e)
                skip |= clients[i] == excluded[e];
            unsigned long* owner;
            if (skip || Property(clients[i], "_NET_WM_PID", &owner) != 1)
                continue;
            const unsigned long ownerPid = owner[0];
            XFree(owner);
            int width, height;
            if (ownerPid == pid && Viewable(clients[i], &width, &height)) {
                printf("window %lu %d %d %.6f\n", clients[i], width, height, Now());
                XFree(clients);
                return;
            }
        }
        if (clients)
            XFree(clients);
        Step();
    }
    printf("timeout\n");
}

typedef struct {
    int x, y, w, h;     /* as asked */
    int cx, cy, cw, ch; /* the part inside the window when last looked */
    int low[3], high[3];
    long min, max;
} Clause;

static int ParseClause(const char* text, Clause* c) {
    return sscanf(text, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%ld,%ld", &c->x, &c->y, &c->w, &c->h,
                  &c->low[0], &c->high[0], &c->low[1], &c->high[1], &c->low[2], &c->high[2],
                  &c->min, &c->max) == 12;
}

static int Shift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

static XImage* Read(Window w, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0)
        return NULL;
    return XGetImage(display, w, x, y, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
}

/* The part of the rectangle inside the window, which alone can be read. */
static void Clip(Window w, int* x, int* y, int* width, int* height) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, w, &a))
        return;
    if (*x < 0) {
        *width += *x;
        *x = 0;
    }
    if (*y < 0) {
        *height += *y;
        *y = 0;
    }
    if (*x + *width > a.width)
        *width = a.width - *x;
    if (*y + *height > a.height)
        *height = a.height - *y;
}

static int Holds(Window w, Clause* c) {
    XImage* image = Read(w, c->cx, c->cy, c->cw, c->ch);
    if (!image) {
        /* The window manager may have fitted the window since. */
        c->cx = c->x, c->cy = c->y, c->cw = c->w, c->ch = c->h;
        Clip(w, &c->cx, &c->cy, &c->cw, &c->ch);
        return 0;
    }
    const int rs = Shift(image->red_mask), gs = Shift(image->green_mask),
              bs = Shift(image->blue_mask);
    /* 32-bit pixels in the machine's byte order are read directly. */
    const uint16_t one = 1;
    const int hostOrder = *(const uint8_t*)&one == 1 ? LSBFirst : MSBFirst;
    const int direct = image->bits_per_pixel == 32 && image->byte_order == hostOrder;
    long matching = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p =
                direct ? ((const uint32_t*)(image->data + (long)y * image->bytes_per_line))[x]
                       : XGetPixel(image, x, y);
            const int rgb[3] = {(int)((p & image->red_mask) >> rs),
                                (int)((p & image->green_mask) >> gs),
                                (int)((p & image->blue_mask) >> bs)};
            int inside = 1;
            for (int k = 0; k < 3; ++k)
                inside &= rgb[k] >= c->low[k] && rgb[k] <= c->high[k];
            matching += inside;
        }
    XDestroyImage(image);
    return matching >= c->min && (c->max < 0 || matching <= c->max);
}

/* Until every clause holds, or with `any` until one does. */
static void WaitFor(Window w, long timeoutMs, Clause* clauses, int count, int any) {
    for (int i = 0; i < count; ++i) {
        Clause* c = &clauses[i];
        c->cx = c->x, c->cy = c->y, c->cw = c->w, c->ch = c->h;
        Clip(w, &c->cx, &c->cy, &c->cw, &c->ch);
    }
    const double deadline = Now() + (double)timeoutMs / 1000;
    while (Now() < deadline) {
        int holding = 0, first = -1;
        for (int i = 0; i < count; ++i)
            if (Holds(w, &clauses[i])) {
                ++holding;
                if (first < 0)
                    first = i;
                if (any)
                    break;
            } else if (!any) {
                break;
            }
        if (any ? holding > 0 : holding == count) {
            if (any)
                printf("ok %.6f %d\n", Now(), first);
            else
                printf("ok %.6f\n", Now());
            return;
        }
        Step();
    }
    printf("timeout\n");
}

/* Sends "mod+mod+key": modifiers held down around the last key. */
static int SendKeys(const char* keys) {
    char copy[256];
    KeyCode codes[kMaxKeys];
    int count = 0;
    snprintf(copy, sizeof copy, "%s", keys);
    for (char* word = strtok(copy, "+"); word; word = strtok(NULL, "+")) {
        const char* name = word;
        if (!strcmp(name, "ctrl"))
            name = "Control_L";
        else if (!strcmp(name, "shift"))
            name = "Shift_L";
        else if (!strcmp(name, "alt"))
            name = "Alt_L";
        const KeySym sym = XStringToKeysym(name);
        if (sym == NoSymbol || count == kMaxKeys)
            return 0;
        codes[count++] = XKeysymToKeycode(display, sym);
    }
    for (int i = 0; i < count; ++i)
        XTestFakeKeyEvent(display, codes[i], True, CurrentTime);
    for (int i = count - 1; i >= 0; --i)
        XTestFakeKeyEvent(display, codes[i], False, CurrentTime);
    XFlush(display);
    return count > 0;
}

static int SameImage(const XImage* a, const XImage* b) {
    return a->height == b->height && a->bytes_per_line == b->bytes_per_line &&
           !memcmp(a->data, b->data, (size_t)a->bytes_per_line * (size_t)a->height);
}

static void KeyChange(Window w, const char* keys, int x, int y, int width, int height,
                      long timeoutMs) {
    Clip(w, &x, &y, &width, &height);
    XImage* before = Read(w, x, y, width, height);
    if (!before) {
        printf("error the window cannot be read\n");
        return;
    }
    const double pressed = Now();
    if (!SendKeys(keys)) {
        XDestroyImage(before);
        printf("error unknown key %s\n", keys);
        return;
    }
    const double deadline = pressed + (double)timeoutMs / 1000;
    int changed = 0;
    while (!changed && Now() < deadline) {
        XImage* now = Read(w, x, y, width, height);
        if (now) {
            changed = !SameImage(before, now);
            XDestroyImage(now);
        }
        if (!changed)
            Step();
    }
    XDestroyImage(before);
    if (changed)
        printf("ok %.6f %.6f\n", pressed, Now());
    else
        printf("timeout\n");
}

static void Command(char* line) {
    char* argv[4 + kMaxClauses];
    int argc = 0;
    for (char* word = strtok(line, " \t\n"); word && argc < 4 + kMaxClauses;
         word = strtok(NULL, " \t\n"))
        argv[argc++] = word;
    if (argc == 4 && !strcmp(argv[0], "window")) {
        FindWindow(strtoul(argv[1], NULL, 0), argv[2], atol(argv[3]));
    } else if (argc >= 4 && (!strcmp(argv[0], "wait") || !strcmp(argv[0], "any"))) {
        Clause clauses[kMaxClauses];
        int count = 0;
        for (int i = 3; i < argc; ++i)
            if (!ParseClause(argv[i], &clauses[count++])) {
                printf("error bad clause %s\n", argv[i]);
                return;
            }
        WaitFor(strtoul(argv[1], NULL, 0), atol(argv[2]), clauses, count, argv[0][0] == 'a');
    } else if (argc == 8 && !strcmp(argv[0], "key")) {
        KeyChange(strtoul(argv[1], NULL, 0), argv[2], atoi(argv[3]), atoi(argv[4]), atoi(argv[5]),
                  atoi(argv[6]), atol(argv[7]));
    } else if (argc == 2 && !strcmp(argv[0], "size")) {
        int width, height;
        if (Viewable(strtoul(argv[1], NULL, 0), &width, &height))
            printf("size %d %d\n", width, height);
        else
            printf("error the window is not shown\n");
    } else if (argc == 2 && !strcmp(argv[0], "keys")) {
        const double sent = Now();
        if (SendKeys(argv[1]))
            printf("sent %.6f\n", sent);
        else
            printf("error unknown key %s\n", argv[1]);
    } else {
        printf("error unknown command\n");
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: screen_probe DISPLAY\n");
        return 2;
    }
    display = XOpenDisplay(argv[1]);
    if (!display) {
        fprintf(stderr, "screen_probe: cannot open display %s\n", argv[1]);
        return 1;
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        fprintf(stderr, "screen_probe: the display has no XTest\n");
        return 1;
    }
    /* A window that goes away between two reads is normal here. */
    XSetErrorHandler(IgnoreErrors);
    char line[4096];
    while (fgets(line, sizeof line, stdin)) {
        Command(line);
        fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
