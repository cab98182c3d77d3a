#!/usr/bin/env python3
"""Websites for the icon tests, on 127.0.0.1 only.

Each site named on the command line gets a port of its own; the server prints
"<site> <port>" for each, then "ready", then one line per request answered:
"<site> <path> <user agent>". It ends when its standard input closes.
"""
import http.server
import socketserver
import struct
import sys
import threading
import time
import zlib


def png(width, height, rgba):
    """A PNG of one colour."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    row = b"\x00" + bytes(rgba) * width
    raw = zlib.compress(row * height, 9)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", raw)
            + chunk(b"IEND", b""))


def giant_png_header(width, height):
    """A PNG that claims a huge size and holds almost nothing."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\x00" * 64))


def ico(images):
    """An ICO holding PNG pictures: [(side, png bytes)]."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for side, data in images:
        out += struct.pack("<BBBBHHII", side % 256, side % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


TOUCH = png(64, 64, (255, 0, 0, 255))       # red
FAVICON = png(32, 32, (0, 0, 255, 255))     # blue
ICO = ico([(16, png(16, 16, (0, 255, 0, 255))), (48, png(48, 48, (0, 0, 255, 255)))])

# site -> path -> answer: (status, headers, body) or a callable writing the answer.
def slow(handler):
    handler.close_connection = True
    handler.send_response(200)
    handler.send_header("Content-Type", "image/png")
    handler.send_header("Content-Length", str(len(TOUCH)))
    handler.end_headers()
    for byte in TOUCH:
        handler.wfile.write(bytes([byte]))
        handler.wfile.flush()
        time.sleep(0.5)


def huge(handler):
    handler.send_response(200)
    handler.send_header("Content-Type", "image/png")
    handler.end_headers()
    block = TOUCH + b"\x00" * (1 << 16)
    try:
        for _ in range(1000):
            handler.wfile.write(block)
    except OSError:
        pass
    handler.close_connection = True


ports = {}


def redirect_to(target):
    return (302, {"Location": target}, b"")


DASHED_SVG = (b"<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><path d='M0 0"
              + b"".join(b" L%d %d" % (i % 64, (i * 7) % 64) for i in range(1000))
              + b"' stroke='black' stroke-dasharray='0.01 0.01'/></svg>")

SITES = {
    "touch": {"/apple-touch-icon.png": (200, {}, TOUCH), "/favicon.ico": (200, {}, FAVICON)},
    "favicon": {"/favicon.ico": (200, {}, ICO)},
    "slow": {"/apple-touch-icon.png": slow, "/favicon.ico": (200, {}, FAVICON)},
    "huge": {"/apple-touch-icon.png": huge, "/favicon.ico": huge},
    "giant": {"/apple-touch-icon.png": (200, {}, giant_png_header(30000, 30000)),
              "/favicon.ico": (200, {}, giant_png_header(30000, 30000))},
    "fileredirect": {"/apple-touch-icon.png": redirect_to("file:///etc/passwd"),
                     "/favicon.ico": redirect_to("file:///etc/passwd")},
    "webredirect": {"/apple-touch-icon.png": lambda h: h.answer(
        redirect_to("http://127.0.0.1:%d/moved.png" % h.server.server_address[1])),
        "/moved.png": (200, {}, TOUCH)},
    "notimage": {"/apple-touch-icon.png": (200, {}, b"<html>not an icon</html>"),
                 "/favicon.ico": (200, {}, b"\x00\x01garbage")},
    # A drawing that takes seconds and gigabytes to render, served as pictures.
    "svg": {"/apple-touch-icon.png": (200, {"Content-Type": "image/png"}, DASHED_SVG),
            "/favicon.ico": (200, {"Content-Type": "image/x-icon"}, DASHED_SVG)},
}

log_lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, answer):
        status, headers, body = answer
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        # One request a connection: a kept-alive connection that the server
        # closes just as the client reuses it makes the client send the
        # request again, which would count as a second request here.
        self.send_header("Connection", "close")
        self.close_connection = True
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        site = self.server.site
        with log_lock:
            print(site, self.path, self.headers.get("User-Agent", ""), flush=True)
        answer = SITES[site].get(self.path, (404, {}, b"not here"))
        try:
            if callable(answer):
                answer(self)
            else:
                self.answer(answer)
        except OSError:
            pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    servers = []
    for site in sys.argv[1:]:
        server = Server(("127.0.0.1", 0), Handler)
        server.site = site
        servers.append(server)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        print(site, server.server_address[1], flush=True)
    print("ready", flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
