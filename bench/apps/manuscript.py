"""Writes a deterministic Markdown manuscript of exactly N characters: chapters with "#"
headings, scene breaks, paragraphs of varied prose with some *emphasis*, **strong** words and
dialogue, the same bytes on every machine (a fixed seed, no locale or clock in it).
Usage: manuscript.py <characters> <output file>"""
import random
import sys

WORDS = ("the rain morning window kettle letter garden road river evening silence lamp door "
         "harbour train station winter summer field orchard house stair candle voice hand "
         "shadow light stone bridge market quiet slow small old bright cold warm long last "
         "first empty crowded distant near walked waited listened remembered carried opened "
         "closed watched turned answered wrote read folded kept lost found and but while "
         "because until after before when where with without under over through across "
         "she he they we it her his their our its a an of to in on at by for from").split()
NAMES = ["Mara", "Tomas", "Elin", "Jonah", "Ruth", "Isak"]


def sentence(rng):
    words = [rng.choice(WORDS) for _ in range(rng.randint(6, 18))]
    if rng.random() < 0.15:
        at = rng.randrange(len(words))
        words[at] = ("*%s*" if rng.random() < 0.7 else "**%s**") % words[at]
    text = " ".join(words)
    return text[0].upper() + text[1:] + rng.choice([".", ".", ".", "?", "!"])


def paragraph(rng):
    if rng.random() < 0.25:
        return '"%s," %s said. %s' % (sentence(rng)[:-1], rng.choice(NAMES), sentence(rng))
    return " ".join(sentence(rng) for _ in range(rng.randint(2, 7)))


def manuscript(characters):
    rng = random.Random(20261217)
    parts, size, chapter = [], 0, 0
    while size < characters:
        if size == 0 or rng.random() < 0.02:
            chapter += 1
            block = "# Chapter %d\n\n" % chapter
        elif rng.random() < 0.03:
            block = "* * *\n\n"
        else:
            block = paragraph(rng) + "\n\n"
        parts.append(block)
        size += len(block)
    text = "".join(parts)[:characters]
    # The file ends with a line break, as an editor saves it.
    return text[:-1] + "\n"


if __name__ == "__main__":
    count = int(sys.argv[1])
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as out:
        out.write(manuscript(count))
