// The page as a player meets it: one file and nothing fetched, the keyboard
// from the opening to the epilogue, the modal box, held keys and double
// clicks, and the layout at a phone's width.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import {
    launch, openGame as openPage, screenOf, windowOf, click, tap, closeBox, shown, reference, pageFile, pageUrl, phone,
    desktop, testClock,
} from './browser.mjs';

let browser;
before(async () => { browser = await launch(); });
after(() => browser?.close());

const screenButtons = (name) => reference.screens.find((s) => s.name === name).buttons;
const stateAfter = (road) => reference.states.find((s) => JSON.stringify(s.road) === JSON.stringify(road));
// The page's waits for a screen reader run on a clock the tests move.
const openGame = (browser, viewport, prepare, waitForProgram) =>
    openPage(browser, viewport, prepare ? `(${testClock})(); (${prepare})();` : testClock, waitForProgram);
// Every wait of the page run out, as a player who waits a moment.
const waitAMoment = (page) => page.evaluate(() => quellmarkTestClock.advance(10_000));
// What has the focus once the page has moved it (a moment after a new
// narrative, for a screen reader to read that first).
const focused = async (page) => {
    await waitAMoment(page);
    return page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
};

test('one file that fetches nothing and runs only its own scripts', async () => {
    const html = readFileSync(pageFile, 'utf8');
    // Nothing named from elsewhere; the game's icon is in the page itself.
    assert.doesNotMatch(html, /<(script|link|img|iframe)[^>]*\s(src|href)="(?!data:)/i);
    const { page, problems } = await openGame(browser);
    assert.deepEqual(await page.$$eval('link[rel=icon]', (links) => links.map((l) => [l.sizes.value,
        l.type, l.href.slice(0, 22)])), [['16x16', 'image/png', 'data:image/png;base64,'],
                                          ['32x32', 'image/png', 'data:image/png;base64,']]);
    // The security policy allows the page's scripts and style by their
    // hashes, and images from data: URLs only (the icon).
    const policy = await page.$eval('meta[http-equiv=Content-Security-Policy]', (m) => m.content);
    assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'|\*/);
    assert.match(policy,
        /^default-src 'none'; script-src 'sha256-[^;]* 'wasm-unsafe-eval'; style-src 'sha256-[^;]*; img-src data:; base-uri 'none'; form-action 'none'$/);
    assert.deepEqual(problems, []);
    assert.equal(await page.evaluate(() => {
        const script = document.createElement('script');
        script.textContent = 'window.injected = true';
        document.body.append(script);
        return window.injected ?? false;
    }), false);
    assert.ok(problems.length > 0 && problems.every((p) => /Content Security Policy/.test(p)), problems.join('\n'));
    problems.length = 0;
    assert.equal(await page.title(), 'Quellmark');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'ru');
    // Something inside the page that tried to load would be refused and
    // reported, an image from anywhere but a data: URL too.
    await page.evaluate(() => fetch('https://example.org/').catch(() => {}));
    await page.evaluate(() => new Promise((resolve) => {
        const image = new Image();
        image.onerror = resolve;
        image.src = 'https://example.org/picture.png';
    }));
    assert.equal(problems.filter((p) => !p.includes('example.org')).length, 0, problems.join('\n'));
    assert.ok(problems.some((p) => p.includes('example.org/')), 'the guard sees a fetch');
    assert.ok(problems.some((p) => p.includes('example.org/picture.png') && p.includes('Content Security Policy')),
        `the policy refuses an image: ${problems.join('\n')}`);
    await page.close();
});

// A font still loading when the page is first laid out would hide the text
// and have the page laid out again: a slow phone's first paint comes later.
test('the font is in before the page is first laid out', async () => {
    const { page, problems } = await openGame(browser, undefined, () => {
        document.addEventListener('DOMContentLoaded', () => {
            window.fontsAtFirstLayout = [...document.fonts].map((face) => `${face.family} ${face.status}`);
        });
    });
    assert.deepEqual(await page.evaluate(() => window.fontsAtFirstLayout), ['DejaVu Sans Mono loaded']);
    assert.equal(await page.evaluate(() => document.fonts.check('14px "DejaVu Sans Mono"', 'Квортан')), true);
    assert.deepEqual(problems, []);
    await page.close();
});

// The font and the program are in the page as seven-bit text that the
// HTML parser reads (web/make_page.py writes it, web/font.js reads it back):
// every byte value, every length up to a few groups, and the three values
// the parser would change or end the element on, in a page of their own.
test('the page\'s binary text gives back every byte it was made of', async () => {
    const random = Array.from({ length: 3000 }, (_, i) => (i * 7919 + (i >> 3) * 104729) % 256);
    const cases = [
        [], [0], [255], [0x3C], [0x0D], [0x1A, 0x80], [0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x3C],
        Array.from({ length: 256 }, (_, i) => i),
        Array.from({ length: 256 }, (_, i) => 255 - i),
        ...Array.from({ length: 16 }, (_, n) => Array(n).fill(0)),
        ...Array.from({ length: 16 }, (_, n) => Array(n).fill(255)),
        random,
    ];
    const sources = process.env.QUELLMARK_WEB_SOURCES;   // web/: make_page.py and font.js
    const texts = JSON.parse(execFileSync('python3', ['-c',
        'import json, sys; sys.path.insert(0, sys.argv[1]); import make_page; '
        + 'print(json.dumps([make_page.as_text(bytes(c)) for c in json.load(sys.stdin)]))', sources],
        { input: JSON.stringify(cases), encoding: 'utf-8' }));
    // Every value the parser would change or end the element on is escaped.
    assert.ok(texts.every((text) => !/[\0\r<]/.test(text)));
    assert.ok(texts.join('').includes('\u0100') && texts.join('').includes('\u0101') && texts.join('').includes('\u0102'));

    const page = await browser.newPage();
    const elements = texts.map((text, i) => `<script type="application/octet-stream" id="case${i}">${text}</script>`);
    // font.js made the page's font from `page-font`: here, from no bytes.
    await page.setContent(`<!DOCTYPE html><meta charset="utf-8">${elements.join('')}`
        + `<script type="application/octet-stream" id="page-font"></script>`
        + `<script>${readFileSync(`${sources}/font.js`, 'utf-8')}</script>`);
    const decoded = await page.evaluate((count) => Array.from({ length: count }, (_, i) => [...bytesOf(`case${i}`)]),
                                        texts.length);
    decoded.forEach((bytes, i) => assert.deepEqual(bytes, cases[i], `case ${i} of ${cases[i].length} bytes`));
    await page.close();
});

test('the keyboard plays from the opening to the epilogue', async () => {
    const { page, problems } = await openGame(browser);
    // The page comes up with the keyboard on the top choice; Tab order: the
    // visible choices in declaration order, "*", the panel.
    assert.equal(await focused(page), 'Button1');
    for (const name of ['Button2', 'Button3', 'Button4', 'Button5', 'Memo1']) {
        await page.keyboard.press('Tab');
        assert.equal(await focused(page), name);
    }
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await focused(page), 'Button5');
    assert.equal(await page.$eval('#Button5', (b) => b.getAttribute('aria-label')), 'Примечания');
    // The panel is no live region (a screen reader would read its paragraphs
    // one by one, in no fixed order); the announcer speaks a narrative whole.
    assert.equal(await page.$eval('#Memo1', (m) => m.getAttribute('aria-live')), null);
    assert.equal(await page.$eval('#announcer', (a) => a.getAttribute('aria-live')), 'assertive');

    const road = reference.states.find(
        (s) => JSON.stringify(s.visible) === JSON.stringify(screenButtons('Epilogue'))).road;
    await page.focus('#Button1');
    for (const [step, name] of road.entries()) {
        const { visible } = await screenOf(page);
        assert.equal(await focused(page), visible[0], `the top choice has the focus before ${name}`);
        for (let i = 0; i < visible.indexOf(name); ++i)
            await page.keyboard.press('Tab');
        assert.equal(await focused(page), name);
        await page.keyboard.press(step % 2 ? 'Space' : 'Enter');
        const expected = stateAfter(road.slice(0, step + 1));
        const now = await screenOf(page);
        assert.deepEqual(now.narrative, expected.narrative.map(shown), `after ${name}`);
        assert.deepEqual(now.visible, expected.visible);
        assert.equal(await page.$eval('#Memo1', (m) => m.scrollTop), 0);
    }
    // The epilogue's own button writes the end.
    await page.keyboard.press('Enter');
    assert.equal((await screenOf(page)).narrative.at(-1), '          КОНЕЦ');
    assert.equal(await focused(page), screenButtons('Epilogue')[0]);
    assert.deepEqual(problems, []);
    await page.close();
});

test('a box is modal: titled Квортан, one OK, closed by Enter, Escape or OK', async () => {
    const { page, problems } = await openGame(browser);
    const before = await windowOf(page);
    const message = shown(reference.controls.find((c) => c.name === 'Button1').deadEnd);
    const okBox = await page.$('#Button2').then((b) => b.boundingBox());
    for (const close of ['Enter', 'Escape', 'OK']) {
        await page.focus('#Button1');
        await page.keyboard.press(close === 'Escape' ? 'Space' : 'Enter');
        const box = await page.evaluate(() => {
            const dialog = document.getElementById('message');
            return {
                open: dialog.open,
                title: document.getElementById(dialog.getAttribute('aria-labelledby')).textContent,
                text: document.getElementById('message-text').textContent,
                buttons: dialog.querySelectorAll('button').length,
            };
        });
        assert.deepEqual(box, { open: true, title: 'Квортан', text: message, buttons: 1 });
        assert.equal(await focused(page), 'message-ok');
        // The page behind goes inert (a moment later: see page.js).
        await page.waitForFunction(() => [...document.querySelector('main').children]
            .every((element) => element.id === 'message' || element.inert), { timeout: 5000 });
        // Nothing behind takes a key or a click, and the focus stays inside.
        for (const key of ['Tab', 'Tab', 'ArrowDown'])
            await page.keyboard.press(key);
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        assert.equal(await focused(page), 'message-ok');
        await page.mouse.click(okBox.x + okBox.width / 2, okBox.y + okBox.height / 2);
        assert.equal(await page.$eval('#message', (d) => d.open), true);
        if (close === 'OK')
            await page.click('#message-ok');
        else
            await page.keyboard.press(close);
        assert.equal(await page.$eval('#message', (d) => d.open), false, close);
        assert.equal(await focused(page), 'Button1');
        // The closed box stays a moment, unseen, for a screen reader (see
        // page.js), but no key reaches it: a Tab from the story panel, the
        // last of the page's controls, leaves the page.
        await page.focus('.narrative');
        await page.keyboard.press('Tab');
        assert.notEqual(await focused(page), 'message-ok', `Tab after ${close}`);
        await page.focus('#Button1');
        assert.equal(await page.$eval('#Button1', (b) => b.inert), false);
        assert.deepEqual(await windowOf(page), before);
    }
    // The notes break their lines where the story's carriage returns are.
    await click(page, 'Button5');
    const lines = await page.$eval('#message-text', (p) => p.innerText.split('\n').length);
    assert.equal(lines, reference.states[0].notes.split('\r').length);
    assert.ok(lines > 1);
    await closeBox(page);
    assert.deepEqual(problems, []);
    await page.close();
});

// What the announcer is given, as a screen reader takes it: each change of
// its text, and in how many pieces (text nodes) it came.
function recordAnnouncements() {
    window.announced = [];
    document.addEventListener('DOMContentLoaded', () => {
        const announcer = document.getElementById('announcer');
        if (announcer) {
            new MutationObserver(() => window.announced.push(
                [announcer.textContent.replace(/\s+/g, ' ').trim(), announcer.childNodes.length]))
                .observe(announcer, { childList: true, characterData: true, subtree: true });
        }
    });
}

test('a screen reader is given each new narrative once, whole and in order, and nothing when a box closes',
     async () => {
    const { page, problems } = await openGame(browser, undefined, recordAnnouncements);
    // A narrative as one text, its footnote marks spoken; an emptied announcer.
    const said = (road) => [stateAfter(road).spokenNarrative.join(' ').replace(/\s+/g, ' ').trim(), 1];
    const emptied = ['', 0];
    const announced = () => page.evaluate(() => window.announced);
    await page.waitForFunction(() => window.announced.length > 0, { timeout: 5000 })
        .catch(() => assert.fail('nothing announced at start'));
    const expected = [said([])];
    assert.deepEqual(await announced(), expected, 'the opening, once');
    assert.match(expected[0][0], /сноска/);
    assert.doesNotMatch(expected[0][0], /\^/);
    // A dead end's box and the notes: the announcer is emptied as the box
    // opens, and closing the box gives it nothing.
    await page.focus('#Button1');
    await page.keyboard.press('Enter');
    expected.push(emptied);
    await page.keyboard.press('Enter');
    await click(page, 'Button5');
    await closeBox(page);
    assert.deepEqual(await announced(), expected, 'a box');
    // A transition, and a choice that keeps its screen (and its narrative).
    await page.focus('#Button2');
    await page.keyboard.press('Enter');
    expected.push(said(['Button2']));
    assert.deepEqual(await announced(), expected, 'a transition');
    assert.equal(await focused(page), stateAfter(['Button2']).visible[0]);
    assert.deepEqual(problems, []);
    await page.close();
});

// A screen reader names a newly focused button at once and reads an
// announcement only a moment later: the focus must wait for the story,
// unless the player goes on at once.
const focusNow = (page) => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
test('after a new story the focus waits for it to be read, or for the player\'s next key', async () => {
    const { page, problems, reload } = await openGame(browser);
    const top = stateAfter(['Button2']).visible[0];
    await focused(page);
    await page.focus('#Button2');
    await click(page, 'Button2');
    // The pressed button, gone from the screen, keeps the focus a moment.
    assert.equal(await focusNow(page), 'Button2');
    assert.deepEqual((await screenOf(page)).visible, stateAfter(['Button2']).visible);
    assert.equal(await page.$eval('#announcer', (a) => a.textContent.length > 0), true);
    assert.equal(await focused(page), top);
    assert.equal(await page.$eval('#Button2', (b) => b.hidden), true);
    // A Tab right after the click acts from the new top choice.
    await reload();
    await focused(page);
    await page.focus('#Button2');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Tab');
    assert.equal(await focusNow(page), stateAfter(['Button2']).visible[1]);
    assert.deepEqual(problems, []);
    await page.close();
});

test('a caption with a footnote mark is named as it is spoken', async () => {
    const { page, problems, reload } = await openGame(browser);
    const marked = reference.controls.filter((c) => c.caption.includes('^'));
    assert.ok(marked.length > 0);
    for (const { name, caption, spokenCaption } of marked) {
        const state = reference.states.find((s) => s.visible.includes(name));
        await reload();
        for (const step of state.road)
            await click(page, step);
        assert.deepEqual(await page.$eval(`#${name}`, (b) => [b.textContent, b.getAttribute('aria-label')]),
                         [caption, spokenCaption], name);
    }
    // Every other choice is named by its caption alone.
    assert.equal(await page.$eval('#Button1', (b) => b.getAttribute('aria-label')), null);
    assert.deepEqual(problems, []);
    await page.close();
});

test('a held-down Enter and a double click press once', async () => {
    const { page, problems, reload } = await openGame(browser);
    const afterButton2 = stateAfter(['Button2']);
    // Button2 opens the cell, whose top choice takes the focus: the key's
    // repeats must not press that one too.
    await page.focus('#Button2');
    await page.keyboard.down('Enter');
    await page.keyboard.down('Enter');
    await page.keyboard.down('Enter');
    await page.keyboard.up('Enter');
    assert.deepEqual((await screenOf(page)).narrative, afterButton2.narrative.map(shown));
    // The cell's second choice stands where Button2 stood: a double click
    // on Button2 must not press it.
    await reload();
    await page.click('#Button2', { count: 2 });
    assert.deepEqual((await screenOf(page)).narrative, afterButton2.narrative.map(shown));
    assert.deepEqual((await screenOf(page)).visible, afterButton2.visible);
    assert.deepEqual(problems, []);
    await page.close();
});

// Which window a screen gets: with a mouse on a screen as wide as the window
// (640), every control at its design place; for a finger, or on a narrower
// screen, the window reflowed (phone_walk.test.mjs plays it all at a phone's
// size).
const layouts = [
    { name: 'a mouse, 800 wide', viewport: desktop, design: true },
    { name: 'a mouse, 640 wide', viewport: { width: 640, height: 480 }, design: true },
    { name: 'a mouse, 639 wide', viewport: { width: 639, height: 480 }, design: false },
    { name: 'a finger, 1024 wide', design: false,
      viewport: { width: 1024, height: 768, isMobile: true, hasTouch: true, isLandscape: true } },
    { name: 'a phone, 360 wide', viewport: phone, design: false },
];
for (const { name, viewport, design } of layouts) {
    test(`the window for ${name}: ${design ? 'at its design places' : 'reflowed'}`, async () => {
        const { page, problems } = await openGame(browser, viewport);
        const layout = await page.evaluate(() => {
            const form = document.getElementById('Form1').getBoundingClientRect();
            const place = (element) => {
                const box = element.getBoundingClientRect();
                return [box.left - form.left, box.top - form.top, box.width, box.height];
            };
            const size = (element) => parseFloat(getComputedStyle(element).fontSize);
            const memo = document.getElementById('Memo1');
            return {
                pageWidth: document.documentElement.scrollWidth,
                memo: place(memo), memoBox: memo.getBoundingClientRect().toJSON(),
                choicesWidth: document.getElementById('choices').getBoundingClientRect().width,
                text: size(memo.querySelector('p')),
                buttons: [...document.querySelectorAll('button.control')].filter((b) => !b.hidden)
                    .map((b) => ({ id: b.id, place: place(b), box: b.getBoundingClientRect().toJSON(),
                                   text: size(b), notes: b.classList.contains('notes') })),
            };
        });
        assert.ok(layout.pageWidth <= viewport.width, `sideways scrolling: ${layout.pageWidth}`);
        assert.deepEqual(layout.buttons.map((b) => b.id), ['Button1', 'Button2', 'Button3', 'Button4', 'Button5']);
        if (design) {
            assert.deepEqual(layout.memo, reference.narrativePlace);
            for (const button of layout.buttons) {
                assert.deepEqual(button.place, reference.controls.find((c) => c.name === button.id).place,
                    button.id);
                assert.equal(button.text, 14, button.id);
            }
            assert.equal(layout.text, 14);
        } else {
            assert.ok(layout.text >= 16, `story text of ${layout.text}px`);
            for (const button of layout.buttons) {
                assert.ok(button.text >= 16 && button.place[3] >= 48, `${button.id}: ${JSON.stringify(button)}`);
                assert.ok(button.box.top >= layout.memoBox.bottom || button.box.left >= layout.memoBox.right,
                    `${button.id} is neither below the story nor beside it`);
                if (!button.notes)
                    assert.ok(Math.abs(button.place[2] - layout.choicesWidth) < 1, `${button.id} is not full width`);
            }
        }
        if (viewport.hasTouch)
            await tap(page, 'Button2');
        else
            await page.click('#Button2');
        assert.deepEqual((await screenOf(page)).visible, stateAfter(['Button2']).visible);
        assert.deepEqual(problems, []);
        await page.close();
    });
}

// What the page shows, element by element: the narrative, the visible
// buttons with their names and places.
function openingAsShown(page) {
    return page.evaluate(() => {
        const memo = document.getElementById('Memo1');
        const box = (element) => JSON.stringify(element.getBoundingClientRect());
        return {
            narrative: [...memo.children].map((p) => [p.tagName, p.textContent]),
            panel: [memo.getAttribute('aria-label'), box(memo)],
            // (Less the ring the start-up focus shows: the page's, not the program's.)
            buttons: [...document.querySelectorAll('#choices > *')].filter((b) => !b.hidden)
                .map((b) => [b.tagName, b.id, b.className.replace(' start-focus', ''), b.textContent,
                             b.getAttribute('aria-label'), b.title, box(b)]),
        };
    });
}

for (const viewport of [desktop, phone]) {
    test(`the opening is in the page as the program shows it, before the program runs (${viewport.width} wide)`,
        async () => {
            const waiting = await browser.newPage();
            await waiting.evaluateOnNewDocument(holdProgram);
            await waiting.setViewport(viewport);
            await waiting.goto(pageUrl, { waitUntil: 'load' });
            const written = await openingAsShown(waiting);
            await waiting.close();
            assert.deepEqual(written.narrative.map(([, text]) => text), reference.states[0].narrative.map(shown));
            // A reader with scripts turned off finds the opening too.
            const still = await browser.newPage();
            await still.setJavaScriptEnabled(false);
            await still.goto(pageUrl, { waitUntil: 'load' });
            assert.deepEqual((await openingAsShown(still)).narrative, written.narrative);
            await still.close();
            const { page, problems } = await openGame(browser, viewport);
            assert.deepEqual(await openingAsShown(page), written);
            assert.deepEqual(problems, []);
            await page.close();
        });
}

// The program held back until the test lets it start, as on a slow phone.
const holdProgram = () => {
    const instantiate = WebAssembly.instantiate;
    const held = new Promise((resolve) => { window.startProgram = resolve; });
    WebAssembly.instantiate = (...args) => held.then(() => instantiate.apply(WebAssembly, args));
};
const startProgram = async (page) => {
    assert.equal(await page.evaluate(() => quellmarkPage.running), false);
    await page.evaluate(() => window.startProgram());
    await page.waitForFunction(() => quellmarkPage.running);
};

test('while the program starts, the opening stays as the player left it', async () => {
    const { page, problems } = await openGame(browser, phone, holdProgram, false);
    const scrolled = await page.evaluate(() => {
        const memo = document.getElementById('Memo1');
        memo.scrollTop = 200;
        [...memo.children].forEach((p) => { p.seen = true; });
        return memo.scrollTop;
    });
    assert.ok(scrolled > 0);
    await startProgram(page);
    assert.deepEqual(await page.evaluate(() => {
        const memo = document.getElementById('Memo1');
        return [memo.scrollTop, [...memo.children].every((p) => p.seen)];
    }), [scrolled, true]);
    assert.deepEqual((await screenOf(page)).narrative, reference.states[0].narrative.map(shown));
    assert.deepEqual(problems, []);
    await page.close();
});

// The top choice shows the keyboard's ring once the page has started, even
// where the browser draws none for a script's focus: here after the
// player's clicks while the page loaded (Safari, always).
test('the keyboard\'s place is shown from the start, after clicks on the page too', async () => {
    const { page, problems } = await openGame(browser, desktop, holdProgram, false);
    // A click in the story panel, then one beside it, which leaves the
    // keyboard nowhere.
    await page.click('#Memo1');
    await page.mouse.click(desktop.width - 4, desktop.height - 4);
    assert.equal(await focusNow(page), 'BODY');
    await startProgram(page);
    await page.waitForFunction(() => quellmarkPage.started);
    assert.equal(await focused(page), 'Button1');
    assert.equal(await page.$eval('#Button1', (b) => /(^|\s)3px inset/.test(getComputedStyle(b).boxShadow)), true);
    assert.deepEqual(problems, []);
    await page.close();
});

test('Tabs pressed while the program starts are kept', async () => {
    const { page, problems } = await openGame(browser, desktop, holdProgram, false);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.equal(await focusNow(page), 'Button2');
    await startProgram(page);
    assert.equal(await focused(page), 'Button2');
    assert.deepEqual(problems, []);
    await page.close();
});

const earlyPresses = [
    { name: 'a tap', viewport: phone, press: (page) => tap(page, 'Button2') },
    { name: 'a click', viewport: desktop, press: (page) => page.click('#Button2') },
    { name: 'Enter', viewport: desktop, press: async (page) => {
        await page.focus('#Button2');
        await page.keyboard.press('Enter');
    } },
];
for (const { name, viewport, press } of earlyPresses) {
    test(`${name} on a choice before the program has started is pressed once it has`, async () => {
        const { page, problems } = await openGame(browser, viewport, holdProgram, false);
        await press(page);
        assert.deepEqual(await page.$$eval('#Memo1 p', (ps) => ps.map((p) => p.textContent)),
            reference.states[0].narrative.map(shown));
        await startProgram(page);
        const after = stateAfter(['Button2']);
        assert.deepEqual(await screenOf(page), {
            visible: after.visible, narrative: after.narrative.map(shown),
            gameOverCaption: after.gameOverCaption, boxOpen: false,
        });
        assert.deepEqual(problems, []);
        await page.close();
    });
}

test('the long GAME OVER caption fits its button', async () => {
    const { page, problems } = await openGame(browser);
    const road = reference.states.find((s) => s.gameOverCaption !== 'GAME OVER').road;
    for (const name of road)
        await click(page, name);
    const fit = await page.$eval('#ButtonGameOver', (b) => ({
        text: b.textContent, scroll: b.scrollWidth, client: b.clientWidth,
    }));
    assert.notEqual(fit.text, 'GAME OVER');
    assert.ok(fit.scroll <= fit.client, `${fit.scroll} > ${fit.client}`);
    assert.deepEqual(problems, []);
    await page.close();
});

test('after every click that writes a new narrative the focus is on the top choice', async () => {
    const { page, problems, reload } = await openGame(browser);
    const roadTo = (screen) => reference.states.find(
        (s) => JSON.stringify(s.visible) === JSON.stringify(screenButtons(screen))).road;
    // Pressed while the keyboard is on the story panel, as a screen reader's
    // press action does: the two scripts that keep their screen, and a transition.
    for (const [screen, name, top] of [['VasyaBunker1', 'ButtonVasyaBunker1Var3', 'ButtonVasyaBunker1Var1'],
                                       ['Epilogue', 'Button3PS', 'Button3PS'],
                                       ['Opening', 'Button2', 'Button1StartVar1']]) {
        await reload();
        for (const step of roadTo(screen))
            await click(page, step);
        await page.focus('#Memo1');
        await click(page, name);
        assert.equal(await focused(page), top, `after ${name}`);
    }
    // A dead end and the notes leave it where it was.
    await reload();
    await page.focus('#Memo1');
    await click(page, 'Button1');
    await closeBox(page);
    await click(page, 'Button5');
    await closeBox(page);
    assert.equal(await focused(page), 'Memo1');
    assert.deepEqual(problems, []);
    await page.close();
});
