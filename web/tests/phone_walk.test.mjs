// The whole story played with a finger on a phone held upright (walk.mjs at
// 390 x 844, a touch screen): every state the engine reaches, and at each
// state and in each box what a phone player needs. Text of 16 CSS pixels at
// least; every visible target at least 48 pixels tall, on the screen, apart
// from the others; each choice across the whole width, its caption whole;
// the story from the top down to the choices; "*" under the right thumb; no
// sideways scrolling; the box inside the screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, tap, phoneUpright } from './browser.mjs';
import { walkStory } from './walk.mjs';

const kMinText = 16, kMinTarget = 48, kMinGap = 8;

// What the player sees now, measured in the page.
function measure() {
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
    return {
        width: innerWidth, height: innerHeight,
        pageWidth: document.documentElement.scrollWidth,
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

async function lookLikeAPhone(page, where) {
    const m = await page.evaluate(measure);
    assert.ok(m.pageWidth <= m.width, `sideways scrolling ${where}: ${m.pageWidth} > ${m.width}`);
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
}

test('a phone player plays every state with a finger, and can read and reach everything',
    { timeout: 900_000 }, async () => {
        const browser = await launch();
        try {
            const game = await openGame(browser, phoneUpright);
            // Pinch-zoom stays the player's.
            const viewport = await game.page.$eval('meta[name=viewport]', (m) => m.content);
            assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/);
            assert.equal(await game.page.evaluate(() => matchMedia('(pointer: coarse)').matches), true);
            await walkStory(game, tap, lookLikeAPhone);
        } finally {
            await browser.close();
        }
    });
