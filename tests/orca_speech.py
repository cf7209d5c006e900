#!/usr/bin/env python3
"""Prints what Orca said, from its debug log: one utterance a line, its
white space (line breaks included) folded to single spaces.

Orca writes each utterance as  SPEECH OUTPUT: '<text>'<voice>  where the text
may run over several lines and <voice> is a {...} dictionary, sometimes
after a space or a voice=NAME.

usage: orca_speech.py LOG
"""
import re
import sys

START = "SPEECH OUTPUT: '"
END = re.compile(r"'(?: voice=\w+)? ?\{.*\}\s*$")


def utterances(lines):
    block = None
    for line in lines:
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
    with open(sys.argv[1], encoding="utf-8", errors="replace") as log:
        for text in utterances(log.read().splitlines()):
            print(text)


if __name__ == "__main__":
    main()
