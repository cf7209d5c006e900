// What a phone player needs, looked at in the page at any moment: text of
// 16 CSS pixels at least; every visible target at least 48 pixels tall, on
// the screen, apart from the others; each choice across the whole width,
// its caption whole; the story from the top down to the choices; "*" under
// the right thumb; nothing past the screen's edges (the page does not
// scroll, not even for a moment); the box inside the screen. phone_walk.test.mjs looks at every
// state and box so in chromium, engine_checks.mjs in every engine.
import assert from 'node:assert/strict';

// (A browser may lay out in 64ths of a pixel: a gap of 8 may come out a 64th short.)
const kMinText = 16, kMinTarget = 48, kMinGap = 8 - 1 / 64;

// What the player sees now, measured in the page, on a screen of `width` x
// `height` CSS pixels (a phone's browser may widen the page to what
// overflows it, and its innerWidth with it).
function measure({ width, height }) {
    const shown = (element) => element.checkVisibility({ opacityProperty: true })
        && !element.closest('.visually-hidden');
    const rect = (element) => element.getBoundingClientRect().toJSON();
    const box = document.getElementById('message');
    const texts = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    while (walker.nextNode()) {
        const holder = walker.currentNode.parentElement;
        if (walker.currentNode.textContent.trim() && shown(holder))
            texts.push([holder.id || holder.tagName, parseFloat(getComputedStyle(holder).fontSize)]);
    }
    const targets = [...(box.open ? box : document).querySelectorAll('button')].filter(shown)
        .map((b) => ({ id: b.id, ...rect(b), notes: b.classList.contains('notes'),
                       clipped: b.scrollWidth > b.clientWidth || b.scrollHeight > b.clientHeight }));
    const memo = document.getElementById('Memo1'), text = document.getElementById('message-text');
    // How far everything reaches, seen or not (a button on its way out,
    // unseen, would still widen the page or scroll it).
    // (The window's parts, not what scrolls inside the panel or the box.)
    const boxes = [...document.querySelectorAll('body > *, main > *, #choices > *')]
        .filter((element) => !element.closest('.visually-hidden')).map((element) => element.getBoundingClientRect());
    const page = document.scrollingElement;
    return {
        width, height,
        pageWidth: Math.max(page.scrollWidth, ...boxes.map((b) => b.right)),
        pageHeight: Math.max(page.scrollHeight, ...boxes.map((b) => b.bottom)),
        scrolled: [page.scrollLeft, page.scrollTop],
        texts, targets,
        boxOpen: box.open,
        box: box.open && { ...rect(box), textSideways: text.scrollWidth > text.clientWidth },
        memo: { ...rect(memo), sideways: memo.scrollWidth > memo.clientWidth },
        choices: rect(document.getElementById('choices')),
    };
}

function apart(a, b) {
    return Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom);
}

// The look of a phone's `screen` ({ width, height }), for walkStory.
export const lookLikeAPhone = (screen) => async (page, where) => {
    const m = await page.evaluate(measure, { width: screen.width, height: screen.height });
    assert.ok(m.pageWidth <= m.width, `sideways scrolling ${where}: ${m.pageWidth} > ${m.width}`);
    assert.ok(m.pageHeight <= m.height && m.scrolled.every((by) => by === 0),
        `the page scrolls ${where}: ${m.pageHeight} high, scrolled by ${m.scrolled}`);
    for (const [holder, size] of m.texts)
        assert.ok(size >= kMinText, `text of ${size}px in ${holder} ${where}`);
    assert.ok(m.targets.length > 0, `nothing to tap ${where}`);
    for (const t of m.targets) {
        assert.ok(t.height >= kMinTarget, `${t.id} is ${t.height}px tall ${where}`);
        assert.ok(t.left >= 0 && t.right <= m.width && t.top >= 0 && t.bottom <= m.height,
            `${t.id} is off the screen ${where}: ${JSON.stringify(t)}`);
        assert.ok(!t.clipped, `${t.id}'s caption is cut off ${where}`);
    }
    for (const [i, a] of m.targets.entries()) {
        for (const b of m.targets.slice(i + 1))
            assert.ok(apart(a, b) >= kMinGap, `${a.id} and ${b.id} are ${apart(a, b)}px apart ${where}`);
    }
    if (m.boxOpen) {
        assert.ok(m.box.left >= 0 && m.box.right <= m.width && m.box.top >= 0 && m.box.bottom <= m.height,
            `the box is off the screen ${where}: ${JSON.stringify(m.box)}`);
        assert.ok(!m.box.textSideways, `the box's text runs off sideways ${where}`);
        return;
    }
    assert.ok(!m.memo.sideways, `the story runs off sideways ${where}`);
    const choices = m.targets.filter((t) => !t.notes);
    for (const t of choices)
        assert.ok(Math.abs(t.width - m.choices.width) < 1, `${t.id} is not the whole width ${where}`);
    // The story from the top of the screen down to the first choice.
    const firstTarget = Math.min(...m.targets.map((t) => t.top));
    assert.ok(m.memo.top <= 16 && firstTarget - m.memo.bottom <= 24,
        `the story leaves height unused ${where}: ${m.memo.top}..${m.memo.bottom}, choices from ${firstTarget}`);
    const notes = m.targets.find((t) => t.notes);
    assert.ok(notes && notes.left >= m.width / 2 && notes.top >= m.height * 2 / 3,
        `"*" is out of the thumb's reach ${where}: ${JSON.stringify(notes)}`);
};
