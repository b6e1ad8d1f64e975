"""Headless Chromium driven through chromedriver's WebDriver protocol (plain HTTP, no
client library), with a static file server for the page: what the browser tests and the
browser benchmark share."""
import base64
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.request
import zlib

PHONE = {"width": 390, "height": 844, "pixelRatio": 1.0, "touch": True}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})
    hidden = ()
    held = ()
    gate = None
    requests = None

    def log_message(self, *args):
        pass

    def send_head(self):
        name = self.path.split("?")[0].lstrip("/")
        self.requests.append(name)
        # A file the run hides answers 404, as a server without it would.
        if name in self.hidden:
            self.send_error(404)
            return None
        # A held file is answered once the run releases it, as over a slow link.
        if name in self.held:
            self.gate.wait()
        return super().send_head()


class StaticServer:
    """Serves a folder on 127.0.0.1 from a thread; `hidden` names files to answer 404,
    `held` files whose answers wait for release(). `requests` lists the paths asked for."""

    def __init__(self, root, hidden=(), held=()):
        self.gate = threading.Event()
        self.requests = []
        handler = type("Handler", (_QuietHandler,), {"hidden": tuple(hidden), "held": tuple(held),
                                                     "gate": self.gate, "requests": self.requests})
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(handler, directory=root))
        self.httpd.handle_error = lambda request, address: None  # a reload drops transfers midway
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def release(self):
        self.gate.set()

    def close(self):
        self.release()
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """One chromedriver and one Chromium session emulating a phone."""

    def __init__(self, device=PHONE):
        self.port = free_port()
        self.profile = tempfile.mkdtemp(prefix="tessra-chromium-")
        driver = shutil.which("chromedriver") or "/usr/bin/chromedriver"
        self.proc = subprocess.Popen([driver, "--port=%d" % self.port], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.base = "http://127.0.0.1:%d" % self.port
        deadline = time.time() + 20
        while True:
            try:
                self._call("GET", "/status")
                break
            except (urllib.error.URLError, ConnectionError):
                if time.time() > deadline:
                    raise RuntimeError("chromedriver did not start")
                time.sleep(0.1)
        chrome = shutil.which("chromium") or "/usr/bin/chromium"
        args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-dev-shm-usage",
                "--autoplay-policy=user-gesture-required", "--user-data-dir=" + self.profile,
                "--window-size=%d,%d" % (device["width"], device["height"])]
        # Chromium will not start as root with its sandbox on; everyone else keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        caps = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {
                "binary": chrome,
                "args": args,
                "mobileEmulation": {"deviceMetrics": device},
            },
        }}}
        self.session = self._call("POST", "/session", caps)["sessionId"]
        self.cdp("Runtime.enable", {})

    def _call(self, method, path, body=None, timeout=120):
        data = None if body is None else json.dumps(body).encode()
        req = urllib.request.Request(self.base + path, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=timeout) as r:
                return json.loads(r.read().decode() or "{}").get("value")
        except urllib.error.HTTPError as e:
            raise RuntimeError("WebDriver %s %s: %s" % (method, path, e.read().decode()[:2000]))

    def _s(self, method, path, body=None, timeout=120):
        return self._call(method, "/session/%s%s" % (self.session, path), body, timeout)

    def cdp(self, cmd, params):
        return self._s("POST", "/goog/cdp/execute", {"cmd": cmd, "params": params})

    def turn(self, width, height):
        """The phone turned: the viewport becomes width x height in that orientation."""
        landscape = width > height
        self.cdp("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": PHONE["pixelRatio"], "mobile": True,
            "screenOrientation": {"type": "landscapePrimary" if landscape else "portraitPrimary",
                                  "angle": 90 if landscape else 0}})

    def before_each_page(self, source):
        """Script run in every page before its own scripts."""
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def open(self, url):
        self._s("POST", "/url", {"url": url})

    def reload(self):
        self._s("POST", "/refresh", {})

    def js(self, script, *args):
        return self._s("POST", "/execute/sync", {"script": script, "args": list(args)})

    def wait_for(self, script, timeout=60, what="a condition", poll=0.05):
        """Polls a JS expression until it is truthy; returns its value."""
        deadline = time.time() + timeout
        while True:
            value = self.js("return (" + script + ");")
            if value:
                return value
            if time.time() > deadline:
                raise AssertionError("timed out after %ss waiting for %s" % (timeout, what))
            time.sleep(poll)

    def touch_path(self, points, step_ms=40):
        """One finger: down at the first point, through the others, up at the last."""
        actions = [{"type": "pointerMove", "duration": 0, "x": int(points[0][0]), "y": int(points[0][1])},
                   {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": step_ms}]
        for x, y in points[1:]:
            actions.append({"type": "pointerMove", "duration": step_ms, "x": int(x), "y": int(y)})
        actions += [{"type": "pause", "duration": step_ms}, {"type": "pointerUp", "button": 0}]
        self._s("POST", "/actions", {"actions": [{"type": "pointer", "id": "finger1",
                                                   "parameters": {"pointerType": "touch"}, "actions": actions}]})
        self._s("DELETE", "/actions")

    def tap(self, x, y):
        self.touch_path([(x, y)], step_ms=60)

    def screenshot(self, path):
        png = base64.b64decode(self._s("GET", "/screenshot"))
        with open(path, "wb") as f:
            f.write(png)
        return png

    def close(self):
        try:
            self._s("DELETE", "")
        except Exception:
            pass
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


def decode_png(data):
    """(width, height, rows of RGB tuples) of an 8-bit RGB/RGBA PNG, as browsers write them."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            depth, colour, interlace = body[8], body[9], body[12]
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unsupported PNG layout"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows
