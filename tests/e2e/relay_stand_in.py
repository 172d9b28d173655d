#!/usr/bin/env python3
"""A stand-in for the relay service, for the end-to-end tests only.

It speaks the relay's wire format: POST <base>/v1/suggest with "Authorization: Bearer
<credential>" and {"messages": [...]} in, {"text": ...} out. The name it answers is
derived from the content it was sent, so a test can tell that the right content reached
the model: the first word after "ORVIK-" in the file's contents (ORVIK-Invoice gives
"E2E Invoice"), or, for a picture, the camera named in the photo's facts ("E2E Photo"
and the camera). Contents without either get NO_CONTENT. When the prompt asks for tags,
the answer carries "TAGS: e2e, <the word in lower case>".

Markers in the contents ask for failures: ORVIK-FAIL-429-MESSAGE (429 with a message),
ORVIK-FAIL-429 (429 without one), ORVIK-FAIL-BADJSON (200 with a body that is not JSON),
ORVIK-FAIL-HANG (no answer until POST <base>/control/release-hangs, then the connection
is closed without a reply).

Usage: relay_stand_in.py --port-file FILE [--delay SECONDS] [--log FILE]
The chosen port is written to FILE once the server listens; every request is appended to
the log as one JSON line (path, a digest of the credential, the prompt's contents, the
number of images, the answer).
"""
import argparse
import hashlib
import http.server
import json
import os
import re
import threading

RATE_LIMIT_MESSAGE = "Too many requests. Try again in a minute."
CONTENTS = "\n\n---\nFile contents:\n"
PHOTO_FACTS = "PHOTO METADATA"
# Text recognition may read the hyphen as another dash or put spaces around it.
MARKER = re.compile(r"ORVIK\s*[-\u2010-\u2015]\s*([A-Za-z0-9]+(?:[-\u2010-\u2015][A-Za-z0-9]+)*)")
CAMERA = re.compile(r"^- Camera: (.+)$", re.MULTILINE)


def file_part(prompt):
    """What the prompt carries of the file: its contents, or a photo's facts."""
    if CONTENTS in prompt:
        return prompt.split(CONTENTS, 1)[1]
    if PHOTO_FACTS in prompt:
        return prompt[prompt.index(PHOTO_FACTS):]
    return ""


def answer_for(prompt, has_image):
    """(status, body) for a prompt: body None with status 200 is a reply that is not
    JSON; status None is no reply at all."""
    content = file_part(prompt)
    marker = MARKER.search(content)
    word = marker.group(1) if marker else ""
    failure = re.sub(r"[\u2010-\u2015]", "-", word)
    if failure == "FAIL-429-MESSAGE":
        return 429, {"error": "rate_limited", "message": RATE_LIMIT_MESSAGE}
    if failure == "FAIL-429":
        return 429, {"error": "rate_limited"}
    if failure == "FAIL-BADJSON":
        return 200, None
    if failure == "FAIL-HANG":
        return None, None
    camera = CAMERA.search(content)
    if marker:
        name, tag = "E2E " + word, word.lower()
    elif has_image and camera:
        name, tag = "E2E Photo " + camera.group(1).strip(), "photo"
    else:
        return 200, {"text": "NO_CONTENT"}
    wants_tags = "TAGS:" in prompt.split(CONTENTS, 1)[0]
    return 200, {"text": name + ("\nTAGS: e2e, " + tag if wants_tags else "")}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    delay = 0.0
    log_path = None
    lock = threading.Lock()
    released = threading.Event()

    def log_message(self, *args):
        pass

    def record(self, entry):
        if not self.log_path:
            return
        with self.lock, open(self.log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps(entry) + "\n")

    def reply(self, status, body):
        data = body if isinstance(body, bytes) else json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        # The headers and the body leave in one send: as two, the body waits for the
        # client's delayed acknowledgement of the headers (40 ms a reply).
        self._headers_buffer.append(b"\r\n" + data)
        self.flush_headers()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        raw = self.rfile.read(length)
        if self.path.endswith("/control/release-hangs"):
            Handler.released.set()
            return self.reply(200, {"released": True})
        if not self.path.endswith("/v1/suggest"):
            return self.reply(404, {"error": "not_found"})
        auth = self.headers.get("Authorization", "")
        if not auth.startswith("Bearer ") or len(auth) <= len("Bearer "):
            return self.reply(401, {"error": "unauthorized", "message": "Missing credential."})
        if self.headers.get("Content-Type", "") != "application/json":
            return self.reply(415, {"error": "unsupported", "message": "Send JSON."})
        try:
            messages = json.loads(raw)["messages"]
            if len(messages) != 1 or messages[0]["role"] != "user":
                raise ValueError("one user message expected")
            blocks = messages[0]["content"]
            prompt = "\n".join(b["text"] for b in blocks if b["type"] == "text")
            images = sum(b["type"] == "image" for b in blocks)
        except (ValueError, KeyError, IndexError, TypeError):
            return self.reply(400, {"error": "bad_request", "message": "Malformed request."})
        status, body = answer_for(prompt, images > 0)
        # A digest only: the credential itself is never written down.
        credential = hashlib.sha256(auth[len("Bearer "):].encode()).hexdigest()[:16]
        self.record({"path": self.path, "credential": credential, "status": status,
                     "answer": body, "images": images, "contents": file_part(prompt),
                     "tags": "TAGS:" in prompt.split(CONTENTS, 1)[0]})
        if status is None:
            Handler.released.wait()
            self.close_connection = True
            return
        if self.delay:
            threading.Event().wait(self.delay)
        self.reply(status, b"<html>not json" if body is None else body)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--delay", type=float, default=0.0)
    parser.add_argument("--log")
    args = parser.parse_args()
    Handler.delay = args.delay
    Handler.log_path = args.log
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    with open(args.port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(args.port_file + ".tmp", args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
