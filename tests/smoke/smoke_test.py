#!/usr/bin/env python3
"""Starts the real program under Xvfb on the generated content, checks the
logo on screen, closes the window, answers the quit confirmation with Yes
and checks that the program ended with status 0.

usage: smoke_test.py GAME CONTENT_DIR
Exit 77 (skipped) only when Xvfb is not installed."""
import ctypes, ctypes.util, os, re, shutil, subprocess, sys, time

TITLE = "翠陵－常世の千灯－"
CONFIRM = "終了確認"
# Quadrant colours of the sample logo (tools/images/LogoPicture.h).
QUADRANTS = [0x1E3A8A, 0x0F766E, 0xB45309, 0x6D28D9]
HERE = os.path.dirname(os.path.abspath(__file__))


def find_window(display, title, timeout):
    end = time.time() + timeout
    while time.time() < end:
        out = subprocess.run(["xwininfo", "-root", "-tree"], env=display, capture_output=True,
                             text=True).stdout
        for line in out.splitlines():
            m = re.match(r'\s*(0x[0-9a-f]+) "([^"]*)"', line)
            if m and m.group(2) == title:
                return m.group(1)
        time.sleep(0.05)
    return None


class Screen:
    def __init__(self, display_name):
        self.x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetPixel.restype = ctypes.c_ulong
        self.x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        # Xlib's default error handler ends the process; a window that is not
        # viewable yet must only mean "no picture yet".
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self.handler = handler_type(lambda display, event: 0)
        self.x.XSetErrorHandler(self.handler)
        self.d = self.x.XOpenDisplay(display_name.encode())
        self.root = self.x.XDefaultRootWindow(self.d)
        self.display_env = dict(os.environ, DISPLAY=display_name)

    def origin(self, window):
        out = subprocess.run(["xwininfo", "-id", window], env=self.display_env, capture_output=True,
                             text=True).stdout
        x = re.search(r"Absolute upper-left X:\s+(-?\d+)", out)
        y = re.search(r"Absolute upper-left Y:\s+(-?\d+)", out)
        return (int(x.group(1)), int(y.group(1))) if x and y else None

    def screenshot(self, window, path, width=800, height=600):
        """Saves the window's picture as a PNG; answers the pixels (0xRRGGBB rows)."""
        at = self.origin(window)
        if at is None:
            return None
        img = self.x.XGetImage(self.d, self.root, at[0], at[1], width, height, 0xFFFFFFFF, 2)
        if not img:
            return None
        pixels = [[self.x.XGetPixel(img, x, y) & 0xFFFFFF for x in range(width)] for y in range(height)]
        write_png(path, width, height,
                  [bytes(b for p in row for b in ((p >> 16) & 255, (p >> 8) & 255, p & 255))
                   for row in pixels])
        return pixels

    def samples(self, window, points):
        """The window's pixels at the points, read from the screen itself."""
        at = self.origin(window)
        if at is None:
            return None
        result = []
        for px, py in points:
            img = self.x.XGetImage(self.d, self.root, at[0] + px, at[1] + py, 1, 1, 0xFFFFFFFF, 2)
            if not img:
                return None
            result.append(self.x.XGetPixel(img, 0, 0) & 0xFFFFFF)
        return result


def write_png(path, width, height, rows):
    """rows: a list of bytes objects, RGB, 3 bytes a pixel."""
    import struct, zlib
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def close(a, b):
    return all(abs(((a >> s) & 0xFF) - ((b >> s) & 0xFF)) <= 8 for s in (0, 8, 16))


def main():
    game, content = sys.argv[1], sys.argv[2]
    if shutil.which("Xvfb") is None:
        print("Xvfb is not installed: skipped")
        return 77
    # Xvfb picks a free display itself and writes its number to the pipe.
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        print("Xvfb did not start")
        return 1
    display_name = ":" + number
    env = dict(os.environ, DISPLAY=display_name)
    env.pop("SDL_VIDEODRIVER", None)
    # CI machines have no sound card; SDL's dummy driver plays into nothing.
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    game_proc = None
    try:
        for _ in range(100):
            if subprocess.run(["xwininfo", "-root"], env=env, capture_output=True).returncode == 0:
                break
            time.sleep(0.05)
        game_proc = subprocess.Popen([os.path.abspath(game)], cwd=content, env=env)
        win = find_window(env, TITLE, 20)
        if not win:
            print("the game window did not appear")
            return 1
        screen = Screen(display_name)
        points = [(200, 150), (600, 150), (200, 450), (600, 450)]
        seen = False
        got = None
        # Generous: a sanitizer build draws many times slower than a release one.
        end = time.time() + 40
        while time.time() < end and not seen:
            got = screen.samples(win, points)
            if got and all(close(g, q) for g, q in zip(got, QUADRANTS)):
                seen = True
            time.sleep(0.05)
        if not seen:
            print("the logo was not seen on screen; last samples:", got)
            return 1
        subprocess.run([sys.executable, os.path.join(HERE, "wm_close.py"), win], env=env, check=True)
        box = find_window(env, CONFIRM, 10)
        if not box:
            print("the quit confirmation did not appear")
            return 1
        subprocess.run(["xdotool", "windowfocus", "--sync", box], env=env, check=True)
        subprocess.run(["xdotool", "key", "Return"], env=env, check=True)
        try:
            status = game_proc.wait(timeout=15)
        except subprocess.TimeoutExpired:
            print("the game did not end after Yes")
            return 1
        if status != 0:
            print("the game ended with status", status)
            return 1
        print("smoke test passed")
        return 0
    finally:
        if game_proc and game_proc.poll() is None:
            game_proc.kill()
            game_proc.wait()
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
