// The page as a player meets it: one file and nothing fetched, the keyboard
// from the opening to the epilogue, the modal box, held keys and double
// clicks, and the layout at a phone's width.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import {
    launch, openGame, screenOf, windowOf, click, closeBox, shown, reference, pageFile, phone,
} from './browser.mjs';

let browser;
before(async () => { browser = await launch(); });
after(() => browser?.close());

const screenButtons = (name) => reference.screens.find((s) => s.name === name).buttons;
const stateAfter = (road) => reference.states.find((s) => JSON.stringify(s.road) === JSON.stringify(road));
const focused = (page) => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);

test('one file that fetches nothing: the program, the style and the font inside', async () => {
    const html = readFileSync(pageFile, 'utf8');
    assert.doesNotMatch(html, /<(script|link|img|iframe)[^>]*\s(src|href)=/i);
    const { page, problems } = await openGame(browser);
    assert.equal(await page.title(), 'Quellmark');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'ru');
    assert.equal(await page.evaluate(async () => {
        await document.fonts.ready;
        return document.fonts.check('14px "DejaVu Sans Mono"', 'Квортан');
    }), true);
    // Something inside the page that tried to load would be refused and reported.
    await page.evaluate(() => fetch('https://example.org/').catch(() => {}));
    assert.equal(problems.filter((p) => !p.includes('example.org')).length, 0, problems.join('\n'));
    assert.ok(problems.some((p) => p.includes('example.org')), 'the guard sees a fetch');
    await page.close();
});

test('a browser without a native base64 decoder plays it too', async () => {
    const { page, problems } = await openGame(browser, undefined, () => { delete Uint8Array.fromBase64; });
    assert.equal(await page.evaluate(() => typeof Uint8Array.fromBase64), 'undefined');
    assert.deepEqual((await screenOf(page)).narrative, reference.states[0].narrative.map(shown));
    await click(page, 'Button2');
    assert.deepEqual((await screenOf(page)).visible, stateAfter(['Button2']).visible);
    assert.deepEqual(problems, []);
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

test('at a phone\'s width the whole window scales to the screen and takes taps', async () => {
    const { page, problems } = await openGame(browser, phone);
    const layout = await page.evaluate(() => {
        const rect = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
        return {
            scrollWidth: document.documentElement.scrollWidth,
            panel: rect('Memo1'), top: rect('Button1'), next: rect('Button2'), notes: rect('Button5'),
            fontSize: parseFloat(getComputedStyle(document.getElementById('Button1')).fontSize),
            // The gap between two slots belongs to the buttons on either side.
            inGap: document.elementFromPoint(100, (rect('Button1').bottom + rect('Button2').top) / 2)?.id,
        };
    });
    const scale = phone.width / 632;
    assert.ok(layout.scrollWidth <= phone.width, `no sideways scrolling: ${layout.scrollWidth}`);
    assert.ok(Math.abs(layout.panel.width - 617 * scale) < 1.5);
    // Each button's box is its whole slot row, gaps included.
    assert.ok(Math.abs(layout.top.top - (256 - 3.5) * scale) < 1);
    assert.ok(Math.abs(layout.top.height - 32 * scale) < 1);
    assert.ok(Math.abs(layout.next.top - layout.top.top - 32 * scale) < 1);
    assert.ok(layout.notes.right <= phone.width && Math.abs(layout.notes.right - layout.top.right) < 1);
    assert.ok(Math.abs(layout.fontSize - 14 * scale) < 0.5);
    assert.match(layout.inGap, /^Button[12]$/);
    await page.tap('#Button2');
    assert.deepEqual((await screenOf(page)).visible, stateAfter(['Button2']).visible);
    assert.deepEqual(problems, []);
    await page.close();
});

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
