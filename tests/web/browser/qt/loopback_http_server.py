#!/usr/bin/env python3
"""A loopback HTTP server for the browser tests. Prints its port, then one line per request:
"<path>\t<user agent>\t<cookie header>"."""
import http.server
import sys
import time

PAGES = {
    "/": ("text/html", [], b"<html><head><title>Loopback</title></head><body>ok</body></html>"),
    "/set-cookie": ("text/html", [("Set-Cookie", "session=signed-in; Max-Age=3600; Path=/")],
                    b"<html><head><title>Cookie</title></head><body>set</body></html>"),
    "/attachment": ("text/plain", [("Content-Disposition", "ATTACHMENT; filename=notes.txt")], b"file contents"),
    "/styled": ("text/html", [], b"<html><head><title>Styled</title><link rel=stylesheet href=/style.css></head>"
                                 b"<body>styled</body></html>"),
    "/style.css": ("text/css", [("Cache-Control", "max-age=3600")], b"body { color: black; }"),
}


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self):
        path = self.path.split("?")[0]
        print("%s\t%s\t%s" % (self.path, self.headers.get("User-Agent", ""), self.headers.get("Cookie", "")),
              flush=True)
        if path == "/no-answer":
            time.sleep(60)
            return
        kind, headers, body = PAGES.get(path, PAGES["/"])
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        if not any(name == "Cache-Control" for name, _ in headers):
            self.send_header("Cache-Control", "no-store")
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.answer()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.rfile.read(length)
        self.answer()


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
