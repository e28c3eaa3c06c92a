#!/usr/bin/env python3
"""Writes a small .pptx with just the parts the program reads.

make_deck.py OUT.pptx SLIDE...
Each SLIDE is one of:
  text[|text...]   notes paragraphs (UTF-8), one notes part per slide
  -                a slide without a notes link
  @N               a slide whose link names notesSlideN.xml, which is absent
  !                a notes part with nothing after its first line
  ^text[|text...]  notes paragraphs after the header, date and footer
                   shapes that "Header and Footer" adds to notes pages
"""
import sys
import zipfile

XML_DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
NS = ('xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"')
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'


def rels(notes_number):
    links = [f'<Relationship Id="rId1" Type="{REL}/slideLayout" '
             'Target="../slideLayouts/slideLayout1.xml"/>']
    if notes_number is not None:
        links.append(f'<Relationship Id="rId2" Type="{REL}/notesSlide" '
                     f'Target="../notesSlides/notesSlide{notes_number}.xml"/>')
    return (XML_DECL + '<Relationships xmlns="http://schemas.openxmlformats.org/package/'
            '2006/relationships">' + ''.join(links) + '</Relationships>')


def placeholder_shape(number, placeholder, text):
    return (f'<p:sp><p:nvSpPr><p:cNvPr id="{number}" name="Placeholder {number}"/>'
            f'<p:cNvSpPr><a:spLocks noGrp="1"/></p:cNvSpPr><p:nvPr>{placeholder}</p:nvPr>'
            '</p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r>'
            f'<a:rPr lang="ja-JP"/><a:t>{text}</a:t></a:r></a:p></p:txBody></p:sp>')


# As PowerPoint writes them: the type first or between other attributes.
HEADER_SHAPES = (placeholder_shape(5, '<p:ph type="hdr" sz="quarter"/>', 'ヘッダー') +
                 placeholder_shape(6, '<p:ph sz="quarter" type="dt" idx="1"/>', '2008/6/18') +
                 placeholder_shape(7, '<p:ph type="ftr" sz="quarter" idx="4"/>', 'フッター'))


def notes(paragraphs, slide, header_shapes=False):
    body = ''.join(f'<a:p><a:r><a:rPr lang="ja-JP"/><a:t>{p}</a:t></a:r></a:p>'
                   for p in paragraphs)
    return (XML_DECL + f'<p:notes {NS}><p:cSld><p:spTree>' +
            (HEADER_SHAPES if header_shapes else '') +
            '<p:sp><p:nvSpPr><p:cNvPr id="3" name="Notes Placeholder 2"/></p:nvSpPr>'
            f'<p:txBody><a:bodyPr/>{body}</p:txBody></p:sp>'
            '<p:sp><p:nvSpPr><p:cNvPr id="4" name="Slide Number Placeholder 3"/></p:nvSpPr>'
            '<p:txBody><a:bodyPr/><a:p><a:fld id="{B5E5C2A0-1C2D-4E5F-8A9B-0C1D2E3F4A5B}" '
            f'type="slidenum"><a:t>{slide}</a:t></a:fld></a:p></p:txBody></p:sp>'
            '</p:spTree></p:cSld></p:notes>')


def write_deck(out, slides):
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as deck:
        deck.writestr('[Content_Types].xml', XML_DECL + '<Types xmlns="http://schemas.'
                      'openxmlformats.org/package/2006/content-types"/>')
        for k, slide in enumerate(slides, start=1):
            if slide == '-':
                deck.writestr(f'ppt/slides/_rels/slide{k}.xml.rels', rels(None))
            elif slide.startswith('@'):
                deck.writestr(f'ppt/slides/_rels/slide{k}.xml.rels', rels(int(slide[1:])))
            elif slide.startswith('^'):
                deck.writestr(f'ppt/slides/_rels/slide{k}.xml.rels', rels(k))
                deck.writestr(f'ppt/notesSlides/notesSlide{k}.xml',
                              notes(slide[1:].split('|'), k, header_shapes=True))
            elif slide == '!':
                deck.writestr(f'ppt/slides/_rels/slide{k}.xml.rels', rels(k))
                deck.writestr(f'ppt/notesSlides/notesSlide{k}.xml', XML_DECL)
            else:
                deck.writestr(f'ppt/slides/_rels/slide{k}.xml.rels', rels(k))
                deck.writestr(f'ppt/notesSlides/notesSlide{k}.xml',
                              notes(slide.split('|'), k))


if __name__ == '__main__':
    write_deck(sys.argv[1], sys.argv[2:])
