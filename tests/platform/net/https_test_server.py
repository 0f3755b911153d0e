#!/usr/bin/env python3
"""A loopback HTTPS server for the client's tests (standard library only).

Usage: https_test_server.py CERT KEY [ALIASES]. ALIASES, a JSON file, maps exact request paths to the
paths below, so a client that only accepts fixed paths can still reach every answer. Runs until its standard input closes. Listens on 127.0.0.1 on a free port and writes one JSON object
per line on standard output: first {"event": "listening", "port": N}, then "connect" for every accepted
connection, "request" with the path and the headers (names in lower case) for every request, and
"stalled" when a response stops sending on purpose. The path decides the answer:

  /bytes?size=N[&announce=0]    200 with N bytes, with or without Content-Length
  /partial?announce=N&send=M    200 announcing N bytes, sends M of them, then waits for the client
  /status?code=C                status C with an empty body (401 asks for Basic credentials)
  /redirect?to=URL[&code=C]     redirect (302 unless C) to URL, setting a cookie
  /stall                        accepts the request and never answers
  /json?body=TEXT               200 with TEXT as a JSON body
  anything else                 200 "ok"
"""
import json
import os
import ssl
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

log_lock = threading.Lock()
aliases = {}


def log(**event):
    with log_lock:
        sys.stdout.write(json.dumps(event) + "\n")
        sys.stdout.flush()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def wait_for_client(self):
        self.connection.settimeout(60)
        try:
            while self.connection.recv(1024):
                pass
        except OSError:
            pass
        self.close_connection = True

    def do_GET(self):
        log_path = self.path
        parts = urlsplit(aliases.get(self.path, self.path))
        query = {key: values[0] for key, values in parse_qs(parts.query).items()}
        log(event="request", path=log_path, headers={k.lower(): v for k, v in self.headers.items()})
        route = parts.path
        if route == "/bytes":
            size = int(query["size"])
            self.send_response(200)
            if query.get("announce", "1") == "1":
                self.send_header("Content-Length", str(size))
            else:
                self.send_header("Connection", "close")
                self.close_connection = True
            self.end_headers()
            chunk = b"x" * 65536
            left = size
            while left > 0:
                piece = chunk[: min(left, len(chunk))]
                self.wfile.write(piece)
                left -= len(piece)
            self.wfile.flush()
        elif route == "/partial":
            self.send_response(200)
            self.send_header("Content-Length", query["announce"])
            self.end_headers()
            self.wfile.write(b"x" * int(query["send"]))
            self.wfile.flush()
            log(event="stalled")
            self.wait_for_client()
        elif route == "/status":
            code = int(query["code"])
            self.send_response(code)
            if code == 401:
                self.send_header("WWW-Authenticate", 'Basic realm="test"')
            if code != 304:
                self.send_header("Content-Length", "0")
            self.end_headers()
        elif route == "/redirect":
            self.send_response(int(query.get("code", "302")))
            self.send_header("Location", query["to"])
            self.send_header("Set-Cookie", "session=secret; Path=/")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif route == "/json":
            body = query["body"].encode("utf-8")
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        elif route == "/stall":
            log(event="stalled")
            self.wait_for_client()
        else:
            self.send_response(200)
            self.send_header("Content-Length", "2")
            self.end_headers()
            self.wfile.write(b"ok")


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, context):
        super().__init__(("127.0.0.1", 0), Handler)
        self.context = context

    # The handshake runs on the connection's own thread, so a client that fails it holds nobody up.
    def finish_request(self, request, client_address):
        log(event="connect")
        try:
            request = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as error:
            log(event="handshake failed", detail=str(error))
            return
        self.RequestHandlerClass(request, client_address, self)

    def handle_error(self, request, client_address):
        pass


def main():
    # The test holds standard input open; when it ends, however it ends, so does the server.
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    if len(sys.argv) > 3:
        with open(sys.argv[3]) as file:
            aliases.update(json.load(file))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[1], sys.argv[2])
    server = Server(context)
    log(event="listening", port=server.server_address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
