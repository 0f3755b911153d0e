"""Loopback HTTP server for the blocking page test.

Prints {"port": N} first, then one JSON line per request with its Host header and path. Serves a
page on any host whose name starts with "www." that loads one script from ads.localhost and one
from cdn.localhost on the same port, with a field that asks for /bold-key when Ctrl+B is pressed
in it. Stops when its standard input closes.
"""
import http.server
import json
import sys
import threading


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        host = (self.headers.get("Host") or "").split(":")[0]
        print(json.dumps({"host": host, "path": self.path}), flush=True)
        port = self.server.server_address[1]
        if host.startswith("www."):
            body = ("<!doctype html><html><head><title>page</title>"
                    f"<script src=\"http://ads.localhost:{port}/ad.js\"></script>"
                    f"<script src=\"http://cdn.localhost:{port}/lib.js\"></script>"
                    "</head><body><div class=\"ad-banner\">ad</div><p>text</p>"
                    "<input id=\"field\" placeholder=\"field\">"
                    "<script>document.getElementById('field').addEventListener('keydown', e => {"
                    " if (e.ctrlKey && e.key === 'b') fetch('/bold-key'); });</script>"
                    "</body></html>")
            kind = "text/html"
        else:
            body = "window.loaded = (window.loaded || []).concat([location.host]);"
            kind = "application/javascript"
        data = body.encode()
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(data)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(json.dumps({"port": server.server_address[1]}), flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
