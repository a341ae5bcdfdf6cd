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
        self.x.XDestroyImage = None
        self.d = self.x.XOpenDisplay(display_name.encode())

    def samples(self, window, points):
        img = self.x.XGetImage(self.d, int(window, 16), 0, 0, 800, 600, 0xFFFFFFFF, 2)  # ZPixmap
        if not img:
            return None
        return [self.x.XGetPixel(img, px, py) & 0xFFFFFF for px, py in points]


def close(a, b):
    return all(abs(((a >> s) & 0xFF) - ((b >> s) & 0xFF)) <= 8 for s in (0, 8, 16))


def main():
    game, content = sys.argv[1], sys.argv[2]
    if shutil.which("Xvfb") is None:
        print("Xvfb is not installed: skipped")
        return 77
    display_name = ":%d" % (90 + os.getpid() % 100)
    xvfb = subprocess.Popen(["Xvfb", display_name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display_name)
    env.pop("SDL_VIDEODRIVER", None)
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
        end = time.time() + 8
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
