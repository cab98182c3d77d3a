// Cold start of the real program with 10,000 Vantles in its library: from
// starting the process to its tray icon docked in the tray host with the show
// shortcut grabbed. The tray icon is created and the global shortcuts are
// registered in the same launch step, before the program first returns to its
// event loop, so the icon appearing in the tray marks the end of both; each
// run then checks (a moment later) that Ctrl+/ is really held.
//
//   dbus-run-session -- tests/run-with-xvfb build/release/bench/bench_coldstart
//       (add --benchmark_repetitions=5 for several rounds)
//
// It starts its own tray host (trayer) and gives the program a fresh home.
#include "bench/libraryfixture.h"
#include "core/json/jsoncodec.h"
#include "core/support/atomicfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

QString binary;
QTemporaryDir *home = nullptr;
xcb_connection_t *x = nullptr;
xcb_window_t root = 0;

bool isDodazev(xcb_window_t window)
{
    xcb_get_property_reply_t *wmClass = xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 32), nullptr);
    const bool ours =
        wmClass && QByteArray(static_cast<const char *>(xcb_get_property_value(wmClass)),
                              xcb_get_property_value_length(wmClass))
                       .startsWith("dodazev");
    std::free(wmClass);
    return ours;
}

// Whether our icon is docked: a window of class dodazev below the panel.
bool iconDocked(xcb_window_t window, int depth)
{
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr);
    if (!tree)
        return false;
    bool found = false;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
        found = isDodazev(children[i]) || (depth > 1 && iconDocked(children[i], depth - 1));
    std::free(tree);
    return found;
}

// The tray host's panel: the top-level window named "panel".
xcb_window_t panel()
{
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr);
    xcb_window_t found = 0;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; tree && i < xcb_query_tree_children_length(tree) && !found; ++i) {
        xcb_get_property_reply_t *name = xcb_get_property_reply(
            x, xcb_get_property(x, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 16),
            nullptr);
        if (name && xcb_get_property_value_length(name) == 5 &&
            QByteArray(static_cast<const char *>(xcb_get_property_value(name)), 5) == "panel")
            found = children[i];
        std::free(name);
    }
    std::free(tree);
    return found;
}

// Whether another client holds Ctrl+/ (our own grab is then refused).
bool showShortcutHeld()
{
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(x);
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, 0x2f);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    xcb_key_symbols_free(symbols);
    xcb_generic_error_t *error =
        xcb_request_check(x, xcb_grab_key_checked(x, 1, root, XCB_MOD_MASK_CONTROL, code,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool held = error && error->error_code == 10;
    std::free(error);
    if (!held)
        xcb_ungrab_key(x, code, root, XCB_MOD_MASK_CONTROL);
    xcb_flush(x);
    return held;
}

void BM_ColdStart(benchmark::State &state)
{
    const xcb_window_t tray = panel();
    if (!tray) {
        state.SkipWithError("no tray host panel");
        return;
    }
    for (auto _ : state) {
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home->path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home->filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home->filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home->filePath(QStringLiteral("cache")));
        app.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        app.start(binary, {});
        while (!iconDocked(tray, 3) && clock.elapsed() < 10000)
            QThread::usleep(500);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        // Probing takes the grab for a moment: only once the program is surely
        // past its launch step, or the probe would take the key from it.
        QThread::msleep(300);
        if (!showShortcutHeld())
            state.SkipWithError("the show shortcut is not held");
        app.terminate();
        app.waitForFinished(5000);
        for (int i = 0; i < 3000 && iconDocked(tray, 3); ++i)
            QThread::usleep(1000);
    }
}

} // namespace

BENCHMARK(BM_ColdStart)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    binary = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app/dodazev");
    QTemporaryDir dir;
    home = &dir;
    JsonCodec codec;
    const VantleLibrary library = generatedLibrary(10000);
    const auto json = codec.encodeLibrary(library);
    const QString file = dir.filePath(QStringLiteral("data/Morvane/Dodazev/Dodazev.json"));
    QDir().mkpath(QFileInfo(file).path());
    if (!json || AtomicFile::write(file, *json))
        return 1;

    x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        return 1;
    root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    QProcess trayer;
    trayer.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top")});
    for (int i = 0; i < 200 && !panel(); ++i)
        QThread::msleep(25);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    trayer.terminate();
    trayer.waitForFinished();
    xcb_disconnect(x);
    return 0;
}
