#!/usr/bin/python3
"""A local HTTPS server for the network tests. It serves recorded answers from this folder and
writes one JSON line per request it receives (request line and headers) to standard output, so a
test can check exactly what was sent. The first line it prints is the port it listens on.

Usage: server.py CERT KEY
"""
import http.server
import json
import os
import socketserver
import ssl
import sys
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", headers=()):
        self.send_response_only(status)
        for key, value in headers:
            self.send_header(key, value)
        if status >= 200 and status not in (204, 304):
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if body and status >= 200 and status not in (204, 304):
            self.wfile.write(body)

    def recorded(self, name):
        path = os.path.join(HERE, name)
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def do_GET(self):
        print(json.dumps({"line": self.requestline, "headers": [[k, v] for k, v in self.headers.items()]}),
              flush=True)
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        parts = url.path.strip("/").split("/")
        if parts[0] == "status":
            code = int(parts[1])
            if 100 <= code < 200:
                # An answer that never becomes final: the raw status line and nothing else.
                self.wfile.write(("HTTP/1.1 %d Odd\r\nContent-Length: 1\r\n\r\nx" % code).encode())
                self.close_connection = True
                return
            return self.answer(code, b"status")
        if parts[0] == "size":
            return self.answer(200, b"a" * int(parts[1]))
        if parts[0] == "cookie":
            return self.answer(200, b"ok", [("Set-Cookie", "session=abc123; Path=/; Max-Age=3600")])
        if parts[0] == "redirect":
            return self.answer(302, b"", [("Location", "https://127.0.0.1:%d/size/1" % self.server.server_port)])
        if parts[0] == "random":
            return self.answer(200, os.urandom(int(parts[1]) if len(parts) > 1 else 4096))
        if url.path == "/v1/search":
            name = query.get("name", [""])[0].lower()
            body = self.recorded("search-%s.json" % name) or self.recorded("search-default.json")
            if name == "noise":
                body = json.dumps({"results": [{"latitude": 2.5, "longitude": 2.5, "name": "Noise"}]}).encode()
            return self.answer(200, body, [("Content-Type", "application/json")])
        if url.path == "/v1/forecast":
            latitude = query.get("latitude", [""])[0]
            if latitude == "2.5":
                return self.answer(200, os.urandom(3000))
            body = self.recorded("forecast-%s.json" % latitude) or self.recorded("forecast-default.json")
            return self.answer(200, body, [("Content-Type", "application/json")])
        if url.path == "/api/v3/simple/price":
            return self.answer(200, prices(query), [("Content-Type", "application/json")])
        return self.answer(404, b"not found")


# Prices for the crypto widget; a few ids stand for broken answers.
KNOWN_PRICES = {"bitcoin": (64123.45, 2.31), "ethereum": (3150.2, -1.25), "solana": (0.5, 0.0),
                "dogecoin": (0.1234, -0.04)}


def prices(query):
    ids = query.get("ids", [""])[0].split(",")
    currency = query.get("vs_currencies", ["usd"])[0]
    if "truncated" in ids:
        return b'{"bitcoin": {"usd": 64'
    if "nan" in ids:
        return b'{"bitcoin": {"usd": NaN, "usd_24h_change": NaN}}'
    if "wrongtype" in ids:
        return json.dumps({"bitcoin": {"usd": "64000"}, "ethereum": [1, 2]}).encode()
    if "huge" in ids:
        return b"[" + b"1," * 1100000 + b"1]"
    answer = {}
    for coin in ids:
        if coin in KNOWN_PRICES:
            price, change = KNOWN_PRICES[coin]
            answer[coin] = {currency: price, currency + "_24h_change": change}
    return json.dumps(answer).encode()


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[1], sys.argv[2])
    server = Server(("127.0.0.1", 0), Handler)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
