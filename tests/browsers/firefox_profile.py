#!/usr/bin/env python3
"""Make a real Firefox (ESR) profile headless, with no network, and quit it cleanly.

usage: firefox_profile.py PROFILE_DIR [--policies policies.json]
           [--pref NAME=JSONVALUE]... [--bookmarks-html FILE]
           [--wait-sql "SELECT <true when ready>"] [--timeout SECONDS]

* Re-runs itself inside `unshare -n` (only lo up) and a private session bus
  (needs root or user namespaces).  Firefox and the Marionette client share
  that namespace; nothing can reach the network.
* --policies: enterprise policies for this run only.  Firefox reads them from
  <app dir>/distribution/policies.json (or /etc/firefox/policies/policies.json,
  which wins).  To avoid touching system dirs, a private app dir is made in
  PROFILE_DIR/../<name>.app: a copy of the small firefox-esr launcher binary,
  symlinks to everything else in $FIREFOX_DIR (default /usr/lib/firefox-esr),
  and a real distribution/ folder.
* --bookmarks-html: copied to PROFILE_DIR/bookmarks.html and
  browser.places.importBookmarksHTML=true is set, so Firefox imports it at
  first start.
* Waits until --wait-sql (run on a copy of places.sqlite + places.sqlite-wal)
  returns a true first column, then quits through Marionette (clean shutdown:
  WAL checkpointed, bookmarks.html exported when autoExportHTML is on).
* --hold NAME: once ready, writes NAME.ready and keeps Firefox running until
  NAME.go exists (or the timeout passes), so that a test reads the profile of
  a running Firefox.
Prints one JSON line with timings (seconds since Firefox was started).
"""
import argparse, json, os, shutil, sqlite3, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import marionette_quit  # noqa: E402

def reexec_in_netns():
    if os.environ.get("BP_IN_NETNS") == "1":
        return
    env = dict(os.environ, BP_IN_NETNS="1", BP_STDERR_FD="3", BP_STDOUT_FD="4")
    # The session bus and the portals it activates are noisy and outlive the
    # run by many seconds: their stdout/stderr go to BP_BUS_LOG (so a caller's
    # pipe is not held open); this script gets its own back through fds 3 and 4.
    env.setdefault("BP_BUS_LOG", "/dev/null")
    cmd = ["unshare", "-n", "sh", "-c",
           'ip link set lo up && exec 3>&2 4>&1 >>"$BP_BUS_LOG" 2>&1 && '
           'exec dbus-run-session -- "$@"', "netns",
           sys.executable, os.path.abspath(__file__)] + sys.argv[1:]
    os.execvpe("unshare", cmd, env)

def query_copy(profile, sql):
    """Run sql on a private copy of places.sqlite (+ -wal). Firefox keeps the
    live file under an exclusive lock, so the copy is the only way to read
    while it runs."""
    src = os.path.join(profile, "places.sqlite")
    if not os.path.exists(src):
        return None
    with tempfile.TemporaryDirectory() as d:
        for suffix in ("", "-wal"):
            if os.path.exists(src + suffix):
                shutil.copyfile(src + suffix, os.path.join(d, "places.sqlite" + suffix))
        try:
            con = sqlite3.connect(os.path.join(d, "places.sqlite"))
            try:
                return con.execute(sql).fetchone()
            finally:
                con.close()
        except sqlite3.DatabaseError:
            return None  # caught mid-write; retry

def private_app_dir(firefox_dir, where, policies_file):
    app = where
    if os.path.exists(app):
        shutil.rmtree(app)
    os.makedirs(os.path.join(app, "distribution"))
    for name in os.listdir(firefox_dir):
        if name in ("distribution", "firefox-esr", "firefox", "firefox-bin"):
            continue
        os.symlink(os.path.join(firefox_dir, name), os.path.join(app, name))
    dist = os.path.join(firefox_dir, "distribution")
    if os.path.isdir(dist):  # keep Debian's searchplugins etc.
        for name in os.listdir(dist):
            os.symlink(os.path.join(dist, name), os.path.join(app, "distribution", name))
    binary = "firefox-esr" if os.path.exists(os.path.join(firefox_dir, "firefox-esr")) else "firefox"
    # A copy, not a symlink: Firefox finds its app dir from the real path of its binary.
    shutil.copy2(os.path.join(firefox_dir, binary), os.path.join(app, binary))
    shutil.copyfile(policies_file, os.path.join(app, "distribution", "policies.json"))
    return os.path.join(app, binary)

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("profile")
    ap.add_argument("--policies")
    ap.add_argument("--pref", action="append", default=[])
    ap.add_argument("--bookmarks-html")
    ap.add_argument("--wait-sql", default="SELECT count(*) > 0 FROM moz_bookmarks WHERE type = 1")
    ap.add_argument("--timeout", type=float, default=120)
    ap.add_argument("--port", type=int, default=2828)
    ap.add_argument("--hold")
    a = ap.parse_args()
    reexec_in_netns()
    if os.environ.pop("BP_STDOUT_FD", None) == "4":
        os.dup2(4, 1); os.close(4)
    if os.environ.pop("BP_STDERR_FD", None) == "3":
        os.dup2(3, 2)
        os.close(3)

    firefox_dir = os.environ.get("FIREFOX_DIR", "/usr/lib/firefox-esr")
    profile = os.path.abspath(a.profile)
    os.makedirs(profile, exist_ok=True)
    prefs = {"browser.bookmarks.autoExportHTML": True,
             "marionette.port": a.port,
             "browser.shell.checkDefaultBrowser": False}
    if a.bookmarks_html:
        shutil.copyfile(a.bookmarks_html, os.path.join(profile, "bookmarks.html"))
        prefs["browser.places.importBookmarksHTML"] = True
    for p in a.pref:
        k, v = p.split("=", 1)
        prefs[k] = json.loads(v)
    with open(os.path.join(profile, "user.js"), "w") as f:
        for k, v in prefs.items():
            f.write(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n")

    binary = os.path.join(firefox_dir, "firefox-esr")
    if a.policies:
        binary = private_app_dir(firefox_dir, profile.rstrip("/") + ".app", a.policies)

    log = open(profile.rstrip("/") + ".log", "w")
    t0 = time.monotonic()
    proc = subprocess.Popen([binary, "--headless", "--no-remote", "--profile", profile,
                             "--marionette"], stdout=log, stderr=subprocess.STDOUT)
    out = {"profile": profile}
    try:
        while True:
            if proc.poll() is not None:
                raise SystemExit(f"firefox exited early: {proc.returncode}")
            if "places_file" not in out and os.path.exists(os.path.join(profile, "places.sqlite")):
                out["places_file"] = round(time.monotonic() - t0, 2)
            row = query_copy(profile, a.wait_sql)
            if row and row[0]:
                out["ready"] = round(time.monotonic() - t0, 2)
                break
            if time.monotonic() - t0 > a.timeout:
                out["ready"] = None
                break
            time.sleep(0.25)
        if a.hold and out.get("ready"):
            open(a.hold + ".ready", "w").close()
            while not os.path.exists(a.hold + ".go") and time.monotonic() - t0 < a.timeout:
                if proc.poll() is not None:
                    raise SystemExit(f"firefox exited while held: {proc.returncode}")
                time.sleep(0.1)
        tq = time.monotonic()
        marionette_quit.quit_firefox(a.port)
        proc.wait(timeout=60)
        out["quit"] = round(time.monotonic() - tq, 2)
        out["rc"] = proc.returncode
    finally:
        if proc.poll() is None:
            proc.terminate()
            proc.wait()
    out["total"] = round(time.monotonic() - t0, 2)
    wal = os.path.join(profile, "places.sqlite-wal")
    # After a clean quit the WAL is checkpointed: absent or 0 bytes.
    out["wal_bytes"] = os.path.getsize(wal) if os.path.exists(wal) else None
    out["bookmarks_html"] = os.path.exists(os.path.join(profile, "bookmarks.html"))
    print(json.dumps(out))
    return 0 if out.get("ready") else 1

if __name__ == "__main__":
    sys.exit(main())
