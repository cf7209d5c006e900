#!/usr/bin/env python3
"""Prints what Orca said, from its debug log: one utterance a line, its
white space (line breaks included) folded to single spaces.

Orca writes each utterance as  SPEECH OUTPUT: '<text>'<voice>  where the text
may run over several lines and <voice> is a {...} dictionary, sometimes
after a space or a voice=NAME.

With --say-all, what Orca reads of a web page on its own (its say-all,
logged as  WEB SAY ALL: [<role> | <name>] '<text>' (...)  and not as speech
output) comes in too, one piece a line.

usage: orca_speech.py [--say-all] LOG
"""
import re
import sys

START = "SPEECH OUTPUT: '"
END = re.compile(r"'(?: voice=\w+)? ?\{.*\}\s*$")
SAY_ALL = re.compile(r"WEB SAY ALL: \[.*?\] '(.*)' \(\d+-\d+, current: \d+\)\s*$")


def utterances(lines, say_all=False):
    block = None
    for line in lines:
        piece = SAY_ALL.search(line) if say_all and block is None else None
        if piece:
            yield " ".join(piece.group(1).split())
            continue
        if block is None:
            at = line.find(START)
            if at < 0:
                continue
            block = line[at + len(START):]
        else:
            block += "\n" + line
        end = END.search(block)
        if end:
            yield " ".join(block[:end.start()].split())
            block = None


def main():
    say_all = sys.argv[1] == "--say-all"
    with open(sys.argv[-1], encoding="utf-8", errors="replace") as log:
        for text in utterances(log.read().splitlines(), say_all):
            print(text)


if __name__ == "__main__":
    main()
