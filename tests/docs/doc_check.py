#!/usr/bin/env python3
"""Checks that the README and the pages of docs/ still tell the truth about the tree.

- every page of docs/ is linked from the README, and every relative link (and its #anchor)
  leads to a file (and a heading) that exists;
- every repository path written as code exists (a * is a glob; paths with <...> are patterns);
- every `bash SCRIPT` they show names a script that exists and parses;
- every option shown on a command line of the game or the server (or of the tools that pass
  their arguments on) is one its --help lists, and an options table that starts with
  "PROGRAM [options]" lists exactly the options of --help;
- fenced blocks marked ```sh check run with bash -euo pipefail in a scratch folder, one folder
  per page, in order, once every block of the page marked ```LANG file=NAME is written there; the
  programs are on PATH by their installed names and HOME and the XDG folders point into the
  scratch folder, so nothing of the user's is touched.

Usage: doc_check.py --source DIR --game MIRROWEN [--server MIRROWEN_LEADERBOARD] [--timeout S]
"""
import argparse
import glob
import os
import re
import signal
import subprocess
import sys
import tempfile

TOP_FOLDERS = "engine|src|server|assets|tests|bench|fuzz|tools|packaging|web|docs|cmake"
REPO_PATH = re.compile(r"(?<![\w./$-])((?:%s)/[\w./*<>+-]*)" % TOP_FOLDERS)
LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
CODE_SPAN = re.compile(r"`([^`]+)`")
OPTION = re.compile(r"(?<![\w-])(--[a-z][\w-]*)")
SCRIPT = re.compile(r"\bbash\s+([\w./-]+\.sh)\b")
# Tools that pass their arguments on to a program.
PASSES_ON = {"tools/play.sh": "mirrowen", "tools/server.sh": "mirrowen-leaderboard"}
PROGRAMS = ("mirrowen-leaderboard", "mirrowen")


class Block:
    def __init__(self, line, info, lines, fenced):
        self.line = line  # 1-based line of the first code line
        self.info = info.split()
        self.lines = lines
        self.fenced = fenced

    def file_name(self):
        for word in self.info[1:]:
            if word.startswith("file="):
                return word[len("file="):]
        return None

    def checked(self):
        return self.fenced and self.info[:1] == ["sh"] and "check" in self.info[1:]


class Page:
    """A Markdown page cut into prose lines and code blocks (fenced or indented)."""

    def __init__(self, source, rel):
        self.rel = rel
        self.path = os.path.join(source, rel)
        with open(self.path, encoding="utf-8") as f:
            self.text = f.read()
        self.blocks = []
        self.prose = []  # (line number, text)
        lines = self.text.split("\n")
        i = 0
        while i < len(lines):
            line = lines[i]
            fence = re.match(r"^(```+)(.*)$", line)
            if fence:
                start = i + 1
                i += 1
                body = []
                while i < len(lines) and not lines[i].startswith(fence.group(1)):
                    body.append(lines[i])
                    i += 1
                self.blocks.append(Block(start + 1, fence.group(2), body, True))
                i += 1
                continue
            if line.startswith("    ") and (i == 0 or not lines[i - 1].strip()):
                start = i
                body = []
                while i < len(lines) and (lines[i].startswith("    ") or not lines[i].strip()):
                    body.append(lines[i][4:])
                    i += 1
                while body and not body[-1].strip():
                    body.pop()
                self.blocks.append(Block(start + 1, "", body, False))
                continue
            self.prose.append((i + 1, line))
            i += 1

    def headings(self):
        return {Slug(t) for _, t in self.prose if t.startswith("#")}

    def code_lines(self):
        """(line number, code) for each code span of the prose and each line of a block."""
        for number, text in self.prose:
            for span in CODE_SPAN.findall(text):
                yield number, span
        for b in self.blocks:
            for k, text in enumerate(b.lines):
                yield b.line + k, text


def Slug(heading):
    text = heading.lstrip("#").strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


class Checker:
    def __init__(self, args):
        self.source = os.path.abspath(args.source)
        self.game = args.game
        self.server = args.server
        self.timeout = args.timeout
        self.failures = []
        self.ran = 0
        self.helps = {"mirrowen": self.HelpOptions(self.game)}
        if self.server:
            self.helps["mirrowen-leaderboard"] = self.HelpOptions(self.server)
        names = ["README.md"] + sorted(
            os.path.join("docs", n) for n in os.listdir(os.path.join(self.source, "docs")) if n.endswith(".md"))
        self.pages = {n: Page(self.source, n) for n in names}

    def Fail(self, page, line, message):
        self.failures.append("%s:%d: %s" % (page.rel, line, message))

    def HelpOptions(self, program):
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        out = subprocess.run([program, "--help"], capture_output=True, text=True, env=env, timeout=60)
        if out.returncode != 0:
            sys.exit("%s --help failed: %s" % (program, out.stderr))
        return {m.group(1) for m in re.finditer(r"^\s*(--[a-z][\w-]*)", out.stdout, re.M)}

    def CheckLinks(self, page):
        for number, text in page.prose:
            for target in LINK.findall(text):
                if re.match(r"^[a-z]+:", target):
                    continue
                path, _, anchor = target.partition("#")
                full = os.path.normpath(os.path.join(os.path.dirname(page.path), path)) if path else page.path
                if not os.path.exists(full):
                    self.Fail(page, number, "the link %s leads nowhere" % target)
                    continue
                if anchor and full.endswith(".md"):
                    rel = os.path.relpath(full, self.source)
                    linked = self.pages.get(rel) or Page(self.source, rel)
                    if anchor not in linked.headings():
                        self.Fail(page, number, "the link %s names no heading of %s" % (target, rel))

    def CheckReadmeLinksEveryPage(self):
        readme = self.pages["README.md"]
        linked = set()
        for _, text in readme.prose:
            for target in LINK.findall(text):
                linked.add(os.path.normpath(target.partition("#")[0]))
        for rel in self.pages:
            if rel != "README.md" and rel not in linked:
                self.Fail(readme, 1, "the README does not link %s" % rel)

    def CheckPaths(self, page):
        for number, code in page.code_lines():
            for path in REPO_PATH.findall(code):
                path = path.rstrip(".,:;)")
                if "<" in path or ">" in path:
                    continue
                if not glob.glob(os.path.join(self.source, path)):
                    self.Fail(page, number, "%s is not in the tree" % path)

    def CheckScripts(self, page):
        for number, code in page.code_lines():
            for script in SCRIPT.findall(code):
                full = os.path.join(self.source, script)
                if not os.path.isfile(full):
                    self.Fail(page, number, "bash %s: no such script" % script)
                    continue
                parsed = subprocess.run(["bash", "-n", full], capture_output=True, text=True)
                if parsed.returncode != 0:
                    self.Fail(page, number, "bash %s does not parse: %s" % (script, parsed.stderr.strip()))

    @staticmethod
    def CommandProgram(code):
        """The program a command line runs (directly or through a tool that passes its
        arguments on), or None."""
        words = code.strip().split()
        while words and (words[0] == "sudo" or re.match(r"^[A-Z_]+=", words[0])):
            words = words[1:]
        if not words:
            return None
        if words[0] == "bash" and len(words) > 1:
            return PASSES_ON.get(words[1])
        name = os.path.basename(words[0])
        return name if name in PROGRAMS else None

    def CheckCommandOptions(self, page, number, code):
        program = self.CommandProgram(code)
        if not program or program not in self.helps:
            return
        for option in OPTION.findall(code):
            if option not in self.helps[program]:
                self.Fail(page, number, "%s has no option %s" % (program, option))

    def CheckOptions(self, page):
        for number, text in page.prose:
            for span in CODE_SPAN.findall(text):
                self.CheckCommandOptions(page, number, span)
        for b in page.blocks:
            table = None
            listed = set()
            command = ""
            for k, text in enumerate(b.lines):
                header = re.match(r"^\s*(%s) \[options\]\s*$" % "|".join(PROGRAMS), text)
                if header:
                    table = header.group(1)
                    table_line = b.line + k
                    continue
                if table:
                    listed.update(re.findall(r"^\s*(--[a-z][\w-]*)", text))
                    continue
                command += text.rstrip("\\") + " "
                if not text.endswith("\\"):
                    self.CheckCommandOptions(page, b.line + k, command)
                    command = ""
            if table and table in self.helps:
                for option in sorted(listed - self.helps[table]):
                    self.Fail(page, table_line, "the options of %s list %s, which --help does not" % (table, option))
                for option in sorted(self.helps[table] - listed):
                    self.Fail(page, table_line, "the options of %s leave out %s" % (table, option))

    def RunBlocks(self, page, bin_dir):
        work = tempfile.mkdtemp(prefix="doc-check-")
        home = os.path.join(work, ".home")
        os.makedirs(home)
        env = dict(os.environ)
        env.update(PATH=bin_dir + os.pathsep + env.get("PATH", ""), HOME=home,
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_CONFIG_HOME=os.path.join(home, "config"), SDL_VIDEODRIVER="dummy",
                   SDL_AUDIODRIVER="dummy")
        # A proxy of the machine must not stand between a block and its own local server.
        env.update(no_proxy="127.0.0.1,localhost", NO_PROXY="127.0.0.1,localhost")
        for b in page.blocks:
            name = b.file_name() if b.fenced else None
            if name:
                with open(os.path.join(work, name), "w", encoding="utf-8") as f:
                    f.write("\n".join(b.lines) + "\n")
        for b in page.blocks:
            if not b.checked():
                continue
            script = "\n".join(b.lines)
            if "mirrowen-leaderboard" in script and not self.server:
                print("%s:%d: skipped (no leaderboard server in this build)" % (page.rel, b.line))
                continue
            self.RunBlock(page, b, script, work, env)
        subprocess.run(["rm", "-rf", work])

    def RunBlock(self, page, block, script, work, env):
        self.ran += 1
        # Output to a file, not a pipe: a background program the block leaves behind would
        # hold a pipe open after the block has ended.
        with tempfile.TemporaryFile(mode="w+") as log:
            child = subprocess.Popen(["bash", "-euo", "pipefail", "-c", script], cwd=work, env=env, stdout=log,
                                     stderr=subprocess.STDOUT, start_new_session=True)
            try:
                child.wait(timeout=self.timeout)
                failed = child.returncode != 0 and "exit status %d" % child.returncode
            except subprocess.TimeoutExpired:
                failed = "no end after %d s" % self.timeout
            # What the block left running in the background goes with it.
            try:
                os.killpg(child.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            child.wait()
            log.seek(0)
            out = log.read()
        if failed:
            tail = "\n".join(out.splitlines()[-30:])
            self.Fail(page, block.line, "the block failed (%s):\n%s\n--- its output:\n%s" % (failed, script, tail))

    def Run(self):
        bin_dir = tempfile.mkdtemp(prefix="doc-check-bin-")
        os.symlink(os.path.abspath(self.game), os.path.join(bin_dir, "mirrowen"))
        if self.server:
            os.symlink(os.path.abspath(self.server), os.path.join(bin_dir, "mirrowen-leaderboard"))
        self.CheckReadmeLinksEveryPage()
        for page in self.pages.values():
            self.CheckLinks(page)
            self.CheckPaths(page)
            self.CheckScripts(page)
            self.CheckOptions(page)
            self.RunBlocks(page, bin_dir)
        subprocess.run(["rm", "-rf", bin_dir])
        for f in self.failures:
            print("FAIL " + f)
        print("%d page(s), %d block(s) run, %d failure(s)" % (len(self.pages), self.ran, len(self.failures)))
        return 1 if self.failures else 0


def main():
    # The sanitizer build's programs exit with an error on a leak report otherwise.
    os.environ.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--server")
    parser.add_argument("--timeout", type=int, default=120)
    return Checker(parser.parse_args()).Run()


if __name__ == "__main__":
    sys.exit(main())
