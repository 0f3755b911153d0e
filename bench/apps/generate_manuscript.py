"""Writes a deterministic Markdown manuscript of about N megabytes: chapters with "#" headings,
scenes with "##" headings, paragraphs of prose with *emphasis*, **strong** words, dialogue and
now and then a list. The same size gives the same bytes on every run.
Usage: generate_manuscript.py <megabytes> <out.md>"""
import random
import sys

WORDS = ("the a she he they it rain window morning letter kettle garden river road house door "
         "light shadow winter summer voice hand silence room table chair coat hat street town "
         "station train ticket evening night candle fire smoke bread tea cup glass water stone "
         "hill field wall gate path bridge boat harbour sea wind cloud bell clock hour minute "
         "walked waited listened wrote read remembered forgot turned opened closed looked smiled "
         "laughed whispered answered asked carried folded watched followed left found kept "
         "quiet slow old young small bright dark cold warm long narrow empty heavy careful "
         "certain strange gentle tired sudden patient distant familiar "
         "and but because while when after before until although then again still almost never "
         "of in on at from with into over under through behind beside toward across").split()
NAMES = ["Ada", "Tomas", "Maren", "Ilse", "Jonah", "Wren", "Oskar", "Lena"]


def sentence(rng):
    count = rng.randint(6, 18)
    words = [rng.choice(WORDS) for _ in range(count)]
    if rng.random() < 0.25:
        words.insert(rng.randrange(len(words)), rng.choice(NAMES))
    if rng.random() < 0.2:
        at = rng.randrange(len(words))
        words[at] = "*" + words[at] + "*"
    elif rng.random() < 0.08:
        at = rng.randrange(len(words))
        words[at] = "**" + words[at] + "**"
    text = " ".join(words)
    text = text[0].upper() + text[1:]
    if rng.random() < 0.15:
        return "\u201c" + text + ",\u201d " + rng.choice(NAMES) + " said."
    return text + rng.choice(".....?!")


def main():
    megabytes, out = float(sys.argv[1]), sys.argv[2]
    target = int(megabytes * 1024 * 1024)
    rng = random.Random(20261217)
    # A pool of paragraphs, drawn from again and again: generating every word of 100 MB one by
    # one would take longer than the run that reads it.
    pool = [" ".join(sentence(rng) for _ in range(rng.randint(2, 7))) for _ in range(4000)]
    chunks, size, chapter, scene = [], 0, 0, 0
    while size < target:
        chapter += 1
        heading = "# Chapter %d\n\n" % chapter
        chunks.append(heading)
        size += len(heading)
        for _ in range(rng.randint(2, 5)):
            scene += 1
            part = ["## Scene %d\n\n" % scene]
            for _ in range(rng.randint(8, 30)):
                if rng.random() < 0.03:
                    part.append("".join("- " + sentence(rng) + "\n" for _ in range(rng.randint(2, 4))) + "\n")
                else:
                    part.append(rng.choice(pool) + "\n\n")
            block = "".join(part)
            chunks.append(block)
            size += len(block.encode("utf-8"))
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(chunks))


main()
