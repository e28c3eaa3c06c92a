"""read() in the show's order, with each slide's id, and problems as records
that name their deck, each warned once per deck read."""

import io
import warnings
import zipfile

import orvindalmquessa
from orvindalmquessa import Problem

R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'


def deck(order, have=None):
    """A deck whose presentation lists slide parts `order` (numbers), as ids
    255 + k; the parts `have` (all listed ones by default) are there, slide k
    titled Tk with the notes Nk."""
    have = sorted(set(order)) if have is None else have
    listed = "".join(f'<p:sldId id="{255 + k}" r:id="rId{k + 1}"/>' for k in order)
    rels = "".join(
        f'<Relationship Id="rId{k + 1}" Type="{R}/slide" Target="slides/slide{k}.xml"/>' for k in sorted(set(order))
    )
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        z.writestr("[Content_Types].xml", DECLARATION + "<Types/>")
        z.writestr(
            "ppt/presentation.xml",
            DECLARATION + f'<p:presentation xmlns:p="urn:p" xmlns:r="{R}"><p:sldIdLst>{listed}</p:sldIdLst>'
            "</p:presentation>",
        )
        z.writestr("ppt/_rels/presentation.xml.rels", DECLARATION + f"<Relationships>{rels}</Relationships>")
        for k in have:
            z.writestr(
                f"ppt/slides/slide{k}.xml",
                DECLARATION + '<p:sld xmlns:p="urn:p" xmlns:a="urn:a"><p:cSld><p:spTree><p:sp><p:nvSpPr><p:nvPr>'
                f'<p:ph type="title"/></p:nvPr></p:nvSpPr><p:txBody><a:p><a:r><a:t>T{k}</a:t></a:r></a:p>'
                "</p:txBody></p:sp></p:spTree></p:cSld></p:sld>",
            )
            z.writestr(
                f"ppt/slides/_rels/slide{k}.xml.rels",
                DECLARATION + f'<Relationships><Relationship Id="rId2" Type="{R}/notesSlide" '
                f'Target="../notesSlides/notesSlide{k}.xml"/></Relationships>',
            )
            z.writestr(
                f"ppt/notesSlides/notesSlide{k}.xml",
                DECLARATION + '<p:notes xmlns:p="urn:p" xmlns:a="urn:a"><p:cSld><p:spTree><p:sp><p:nvSpPr><p:nvPr>'
                f'<p:ph type="body"/></p:nvPr></p:nvSpPr><p:txBody><a:p><a:r><a:t>N{k}</a:t></a:r></a:p>'
                "</p:txBody></p:sp></p:spTree></p:cSld></p:notes>",
            )
    return out.getvalue()


def quietly(call, *args):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        return call(*args)


def test_slides_come_in_the_shows_order_and_the_text_by_part_number():
    data = deck([3, 1, 2])
    got = quietly(orvindalmquessa.read, data)
    assert [(s.number, s.slide_id, s.title, s.notes) for s in got.slides] == [
        (1, 258, "T3", "N3"),
        (2, 256, "T1", "N1"),
        (3, 257, "T2", "N2"),
    ]
    assert got.problems == []
    text = quietly(orvindalmquessa.text, data)
    assert text.index("N1") < text.index("N2") < text.index("N3")


def test_a_listed_slide_whose_part_is_missing_keeps_its_place(tmp_path):
    path = tmp_path / "talk.pptx"
    path.write_bytes(deck([1, 2, 3], have=[1, 3]))
    got = quietly(orvindalmquessa.read, str(path))
    assert [(s.number, s.slide_id, s.title, s.notes) for s in got.slides] == [
        (1, 256, "T1", "N1"),
        (2, 257, None, None),
        (3, 258, "T3", "N3"),
    ]
    part = "ppt/slides/slide2.xml"
    assert got.problems == [
        Problem("listed_slide_missing", str(path), part, 2, f"listed slide part missing or unreadable: {part}")
    ]


def test_each_decks_problems_are_warned_even_when_another_deck_had_the_same(tmp_path):
    paths = []
    for name in ("a.pptx", "b.pptx"):
        paths.append(tmp_path / name)
        paths[-1].write_bytes(deck([1, 2], have=[1]))
    with warnings.catch_warnings(record=True) as caught:
        warnings.resetwarnings()
        warnings.simplefilter("default")
        # The same line each time: the default filter's registry would
        # show a plain warning from it once.
        for path in [*paths, paths[0]]:
            orvindalmquessa.read(path)
        orvindalmquessa.read(paths[0].read_bytes())
    message = "listed slide part missing or unreadable: ppt/slides/slide2.xml"
    assert [str(w.message) for w in caught] == [
        f"{paths[0]}: {message}",
        f"{paths[1]}: {message}",
        f"{paths[0]}: {message}",
        f"<bytes>: {message}",
    ]
    assert all(w.category is orvindalmquessa.OrvindalmquessaWarning and w.filename == __file__ for w in caught)
    assert caught[3].message.problem == Problem("listed_slide_missing", None, "ppt/slides/slide2.xml", 2, message)
