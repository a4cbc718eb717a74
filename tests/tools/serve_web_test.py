#!/usr/bin/env python3
"""The page server serves the page folder's files and nothing else, and says which port."""
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

SERVER = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "serve-web"


class ServeWeb(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        base = pathlib.Path(self.tmp.name)
        self.page = base / "page"
        (self.page / "sub").mkdir(parents=True)
        (self.page / "index.html").write_text("the page")
        (self.page / "sub" / "a.txt").write_text("inside")
        (base / "secret.txt").write_text("outside")
        os.symlink(base / "secret.txt", self.page / "leak.txt")
        os.symlink(base, self.page / "up")
        os.symlink(self.page / "sub" / "a.txt", self.page / "link.txt")

    def tearDown(self):
        self.tmp.cleanup()

    def start(self):
        proc = subprocess.Popen([sys.executable, str(SERVER), str(self.page), "0"],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(proc.wait)
        self.addCleanup(proc.terminate)
        line = proc.stdout.readline()
        match = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
        self.assertIsNotNone(match, line)
        port = int(match.group(1))
        self.assertNotEqual(port, 0, "the real port is printed, not the 0 asked for")
        return port

    def test_serves_only_files_inside_the_folder(self):
        port = self.start()
        cases = [("/", 200, "the page"), ("/index.html", 200, "the page"),
                 ("/sub/a.txt", 200, "inside"), ("/link.txt", 200, "inside"),
                 ("/sub/", 404, None), ("/leak.txt", 404, None), ("/up/secret.txt", 404, None),
                 ("/up/", 404, None), ("/../secret.txt", 404, None), ("/missing", 404, None)]
        for path, status, body in cases:
            with self.subTest(path=path):
                try:
                    with urllib.request.urlopen(f"http://127.0.0.1:{port}{path}", timeout=10) as r:
                        got, text = r.status, r.read().decode()
                        self.assertEqual(r.headers["Cache-Control"], "no-cache")
                except urllib.error.HTTPError as e:
                    got, text = e.code, None
                self.assertEqual(got, status)
                if body is not None:
                    self.assertEqual(text, body)

    def test_a_port_that_is_not_a_number_is_a_clear_error(self):
        for port in ["eighty", "-1", "70000", ""]:
            with self.subTest(port=port):
                r = subprocess.run([sys.executable, str(SERVER), str(self.page), port],
                                   capture_output=True, text=True, timeout=30)
                self.assertEqual(r.returncode, 2)
                self.assertIn("the port must be a number from 0 to 65535", r.stderr)
                self.assertNotIn("Traceback", r.stderr)


if __name__ == "__main__":
    unittest.main()
