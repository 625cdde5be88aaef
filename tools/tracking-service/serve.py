#!/usr/bin/env python3
"""A stand-in for the instructor's tracking service, to try a submission on one machine.

Run:  python3 tools/tracking-service/serve.py [--port 8765] [--minutes 20] [--form-type 0]

It listens on 127.0.0.1 only and stops by itself after --minutes. Point the book at it
through its configuration (for example AMBRELQUERYURL|http://127.0.0.1:8765/aspfiles/ambrel_QueryASP.asp,
AMBRELDATAFOLDER|http://127.0.0.1:8765/data/, or CONF_DEFAULTTRACKINGSYSTEM|deruverir with
CONF_MIDDLEWAREBULKPOSTURL|http://127.0.0.1:8765/deruverir/php2/showbulkpost.php) or through the
per-user options file's AMBRELSUBMIT line. Every request is printed with its form fields.

  any path ending "ambrel_QueryASP.asp"  -> "Ambrel Server Response: OK"
  GET <data folder>/<instructor>.sub     -> "<this server>/aspfiles/ambrel_Check_Addressx.asp|<form type>"
  GET <data folder>/<instructor>.ann     -> 404 (no annotations)
  any other POST (the posted form)       -> a 200 page saying what was received
"""
import argparse
import html
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def parse_fields(content_type, body):
    """The posted fields, for the log: URL-encoded or multipart."""
    if content_type.startswith("multipart/form-data"):
        boundary = content_type.split("boundary=", 1)[-1].strip('"').encode()
        fields = []
        for part in body.split(b"--" + boundary):
            head, sep, value = part.partition(b"\r\n\r\n")
            if not sep or b'name="' not in head:
                continue
            name = head.split(b'name="', 1)[1].split(b'"', 1)[0].decode("utf-8", "replace")
            fields.append((name, value.rstrip(b"\r\n").decode("utf-8", "replace")))
        return fields
    return urllib.parse.parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True)


class Handler(BaseHTTPRequestHandler):
    form_type = 0

    def reply(self, status, text, content_type="text/html; charset=utf-8"):
        data = text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def answer(self, fields):
        path = urllib.parse.urlsplit(self.path).path
        for name, value in fields:
            print(f"    {name} = {value[:200]}", flush=True)
        if path.lower().endswith("ambrel_queryasp.asp"):
            return self.reply(200, "Ambrel Server Response: OK", "text/plain; charset=utf-8")
        if self.command == "GET" and path.lower().endswith(".sub"):
            action = f"http://127.0.0.1:{self.server.server_port}/aspfiles/ambrel_Check_Addressx.asp"
            return self.reply(200, f"{action}|{self.form_type}", "text/plain; charset=utf-8")
        if self.command == "POST":
            rows = "".join(f"<li>{html.escape(n)}: {html.escape(v[:200])}</li>" for n, v in fields)
            return self.reply(200, "<html><body><p>Ambrel Server Response: OK</p>"
                                   f"<p>Received {len(fields)} fields.</p><ul>{rows}</ul></body></html>")
        return self.reply(404, "<html><body>Not found</body></html>")

    def do_GET(self):
        self.answer(urllib.parse.parse_qsl(urllib.parse.urlsplit(self.path).query))

    def do_POST(self):
        length = min(int(self.headers.get("Content-Length") or 0), 16 << 20)
        body = self.rfile.read(length)
        self.answer(parse_fields(self.headers.get("Content-Type", ""), body))

    def log_message(self, fmt, *args):
        print(f"{self.command} {self.path} -> " + (fmt % args), flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--port", type=int, default=8765)
    ap.add_argument("--minutes", type=float, default=20.0, help="stop after this long")
    ap.add_argument("--form-type", type=int, default=0, help="the form type the .sub file gives")
    args = ap.parse_args()
    Handler.form_type = args.form_type
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    threading.Timer(args.minutes * 60, server.shutdown).start()
    print(f"Tracking service on http://127.0.0.1:{server.server_port}/ for {args.minutes:g} minutes", flush=True)
    server.serve_forever()
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
