// The page played in one browser engine (engines.mjs), from file:// and from
// a loopback server, as a player meets it there: nothing refused by its
// security policy (the icon a browser asks for once the page has loaded
// included), no script or console error; at a desktop's size the
// keyboard's place shown from the start, the window in the same colours in
// every engine, the keys, the box and where it leaves the keyboard, a
// footnote mark never alone at the start of a line, the long GAME OVER
// caption inside its button as the engine draws it; on a phone the page
// neither wider nor taller than the screen at any moment of a tap's
// follow-up, and a note taller than the box opened at its top. With `walk`,
// the whole story walked on a phone (walk.mjs, phone.mjs) from the loopback
// server. Each engine's test file calls engineChecks once.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { pageFile, pageUrl, reference, shown, screenOf, desktop } from './browser.mjs';
import { launchEngine, serve } from './engines.mjs';
import { lookLikeAPhone } from './phone.mjs';
import { walkStory } from './walk.mjs';

const stateAfter = (road) => reference.states.find((s) => JSON.stringify(s.road) === JSON.stringify(road));
const deadEnd = (name) => reference.controls.find((c) => c.name === name).deadEnd;
// A phone held upright; held sideways, where a long note is taller than
// the box. WebKit's driver makes no touch screen: there the phone layout is
// that of a screen narrower than the window.
const upright = { width: 390, height: 844, isMobile: true, hasTouch: true };
const heldSideways = (touch) => (touch
    ? { width: 844, height: 390, isMobile: true, hasTouch: true, isLandscape: true }
    : { width: 600, height: 390 });

// The window's colours with a light scheme, the desktop window's.
const lightWindow = {
    page: 'rgb(239, 239, 239)', text: 'rgb(0, 0, 0)', panel: 'rgb(255, 255, 255)', panelText: 'rgb(0, 0, 0)',
    panelEdge: 'rgb(128, 128, 128)', button: 'rgb(239, 239, 239)', buttonText: 'rgb(0, 0, 0)',
    buttonEdge: 'rgb(0, 0, 0)',
};

// ---- run in the page ------------------------------------------------------

function focusNow() {
    const focus = document.activeElement;
    return focus?.id || focus?.tagName || 'nothing';
}

// Whether the element with the focus shows a ring: the page's inset one, or
// an outline (the panel, OK, forced colours).
function focusRing() {
    const style = getComputedStyle(document.activeElement);
    const outline = style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2
        && !/rgba\(.*, 0\)|transparent/.test(style.outlineColor);
    return { focus: document.activeElement.id, ring: outline || /(^|\s)3px inset/.test(style.boxShadow) };
}

function windowColours() {
    const style = (id) => getComputedStyle(document.getElementById(id));
    const colourOf = (shadow) => shadow.match(/rgba?\([^)]*\)/)?.[0];
    return {
        page: getComputedStyle(document.body).backgroundColor, text: getComputedStyle(document.body).color,
        panel: style('Memo1').backgroundColor, panelText: style('Memo1').color,
        panelEdge: style('Memo1').borderTopColor, button: style('Button2').backgroundColor,
        buttonText: style('Button2').color, buttonEdge: colourOf(style('Button2').boxShadow),
    };
}

// The caption's drawn text and the button's room for it (inside its
// padding), in CSS pixels.
function captionFit(id) {
    const button = document.getElementById(id);
    const range = document.createRange();
    range.selectNodeContents(button);
    const text = range.getBoundingClientRect(), box = button.getBoundingClientRect();
    const padding = parseFloat(getComputedStyle(button).paddingLeft);
    return {
        caption: button.textContent, fontSize: getComputedStyle(button).fontSize,
        text: [text.left, text.right], room: [box.left + padding, box.right - padding],
    };
}

// The story panel set to each width from 160 to 617 pixels: the widths at
// which a footnote mark starts a line of its own, away from its word.
function marksAlone() {
    const memo = document.getElementById('Memo1');
    const characters = [];   // [text node, offset] of each character, in order
    for (const paragraph of memo.querySelectorAll('p')) {
        const walker = document.createTreeWalker(paragraph, NodeFilter.SHOW_TEXT);
        while (walker.nextNode()) {
            for (let at = 0; at < walker.currentNode.length; ++at)
                characters.push([walker.currentNode, at]);
        }
        characters.push(null);   // no mark's word runs on into the next paragraph
    }
    const top = ([node, at]) => {
        const range = document.createRange();
        range.setStart(node, at);
        range.setEnd(node, at + 1);
        return range.getClientRects()[0].top;
    };
    const marks = characters.map((c, i) => i).filter((i) => characters[i]?.[0].data[characters[i][1]] === '^'
        && characters[i - 1] && /\S/.test(characters[i - 1][0].data[characters[i - 1][1]]));
    const alone = [];
    for (let width = 160; width <= 617; ++width) {
        memo.style.width = `${width}px`;
        if (marks.some((i) => Math.abs(top(characters[i]) - top(characters[i - 1])) > 1))
            alone.push(width);
    }
    memo.style.removeProperty('width');
    return { marks: marks.length, alone };
}

// The follow-up's state and how far anything reaches, seen or not; how far
// the page is scrolled.
function reach() {
    // (The window's parts, not what scrolls inside the panel or the box.)
    const boxes = [...document.querySelectorAll('body > *, main > *, #choices > *')]
        .filter((element) => !element.closest('.visually-hidden')).map((element) => element.getBoundingClientRect());
    const page = document.scrollingElement;
    return {
        state: quellmarkPage.followUp, leaving: document.querySelectorAll('.leaving').length,
        right: Math.max(page.scrollWidth, ...boxes.map((box) => box.right)),
        bottom: Math.max(page.scrollHeight, ...boxes.map((box) => box.bottom)),
        scrolled: page.scrollLeft + page.scrollTop,
    };
}

// ---- the checks -----------------------------------------------------------

export function engineChecks(name, { walk = false } = {}) {
    let engine, server;
    before(async () => {
        engine = await launchEngine(name);
        server = await serve(pageFile);
        console.log(`# ${engine.version}`);
    });
    after(async () => {
        await engine?.close();
        await server?.close();
    });

    // A game from `origin` at `viewport`; `done` expects it to have met no
    // problem, the loopback server included.
    async function play(origin, viewport, on = engine) {
        server.problems.length = 0;
        const game = await on.open(origin === 'file' ? pageUrl : server.url, viewport);
        const { page } = game;
        return {
            ...game,
            // Every wait of the follow-up over, as a player who waits a moment.
            settled: () => page.waitForFunction(
                () => quellmarkPage.started && quellmarkPage.followUp === 'idle', { timeout: 10_000 }),
            focus: () => page.evaluate(focusNow),
            // A road of presses, as clicks from a script (the road is not what
            // is looked at).
            road: (names) => page.evaluate((ids) => ids.forEach((id) => document.getElementById(id).click()), names),
            async done() {
                assert.deepEqual([...await game.problems(), ...server.problems], []);
                await game.close();
            },
        };
    }

    for (const origin of ['file', 'loopback']) {
        const from = origin === 'file' ? 'from file://' : 'from a loopback server';

        test(`${name} ${from}: the keyboard's place from the start, the window's colours, the keys, the box`,
            async () => {
                const game = await play(origin, desktop);
                const { page } = game;
                await game.settled();
                assert.deepEqual(await page.evaluate(focusRing), { focus: 'Button1', ring: true },
                    'the keyboard\'s place at start-up');
                assert.deepEqual(await page.evaluate(windowColours), lightWindow);

                // Tab order: the visible choices, "*", the panel.
                for (const next of ['Button2', 'Button3', 'Button4', 'Button5', 'Memo1']) {
                    await game.key('Tab');
                    assert.equal(await game.focus(), next);
                }
                // A dead end's box by Enter: OK has the keyboard and keeps it;
                // Escape closes it and gives the keyboard back.
                await page.evaluate(() => document.getElementById('Button1').focus());
                await game.key('Enter');
                assert.deepEqual(await page.evaluate(() => [document.getElementById('message').open,
                    document.getElementById('message-text').textContent]), [true, shown(deadEnd('Button1'))]);
                assert.equal(await game.focus(), 'message-ok');
                await game.key('Tab');
                assert.equal(await game.focus(), 'message-ok');
                await game.key('Escape');
                assert.equal(await page.$eval('#message', (box) => box.open), false);
                assert.equal(await game.focus(), 'Button1');
                // By the pointer: opened by a click, closed by a click on OK,
                // the keyboard back on the button pressed.
                await game.click('Button1');
                assert.equal(await page.$eval('#message', (box) => box.open), true);
                await game.click('message-ok');
                assert.equal(await page.$eval('#message', (box) => box.open), false);
                assert.equal(await game.focus(), 'Button1');
                // Enter and Space press choices; the keyboard goes on from
                // the new screen's top choice.
                await page.evaluate(() => document.getElementById('Button2').focus());
                await game.key('Enter');
                const cell = stateAfter(['Button2']);
                assert.deepEqual((await screenOf(page)).narrative, cell.narrative.map(shown));
                await game.settled();
                assert.equal(await game.focus(), cell.visible[0]);
                const next = cell.visible.find((id) => !deadEnd(id) && stateAfter(['Button2', id]));
                await page.evaluate((id) => document.getElementById(id).focus(), next);
                await game.key(' ');
                assert.deepEqual((await screenOf(page)).narrative,
                    stateAfter(['Button2', next]).narrative.map(shown));
                await game.done();
            });

        test(`${name} ${from}: footnote marks on their words' lines, the long GAME OVER caption inside its button`,
            async () => {
                const game = await play(origin, desktop);
                const { page } = game;
                const { marks, alone } = await page.evaluate(marksAlone);
                assert.ok(marks > 0);
                assert.deepEqual(alone, [], 'panel widths at which a mark starts a line alone');
                await game.road(reference.states.find((s) => s.gameOverCaption !== 'GAME OVER').road);
                const fit = await page.evaluate(captionFit, 'ButtonGameOver');
                assert.notEqual(fit.caption, 'GAME OVER');
                assert.ok(fit.text[0] >= fit.room[0] - 0.5 && fit.text[1] <= fit.room[1] + 0.5,
                    `the caption drawn at ${fit.fontSize} spans ${fit.text}, the button has room in ${fit.room}`);
                await game.done();
            });

        test(`${name} ${from}: on a phone, the page neither wider nor taller than the screen at any moment of a tap`,
            async () => {
                const game = await play(origin, upright, await engine.phone());
                const { page } = game;
                await game.settled();
                await lookLikeAPhone(upright)(page, 'at the opening');
                // A tap on the choice that has the keyboard: the pressed
                // button stays a moment, unseen (see page.js).
                await page.evaluate(() => document.getElementById('Button2').focus());
                await game.tap('Button2');
                const moments = [];
                do
                    moments.push(await page.evaluate(reach));
                while (moments.at(-1).state !== 'idle' && moments.length < 1000);
                assert.ok(moments.some((m) => m.leaving > 0),
                    `the moment after the tap was not seen: ${JSON.stringify(moments)}`);
                assert.deepEqual(moments.filter((m) => m.right > upright.width || m.bottom > upright.height
                    || m.scrolled), [], 'the page wider or taller than the screen, or scrolled');
                await lookLikeAPhone(upright)(page, 'after a tap');
                await game.done();
            });

        test(`${name} ${from}: on a phone held sideways, the longest note opens at its top`, async () => {
            const phone = await engine.phone();
            const held = heldSideways(phone.touch);
            const game = await play(origin, held, phone);
            const { page } = game;
            const notes = reference.states.filter((s) => s.notePage)
                .sort((a, b) => b.notes.length - a.notes.length)[0];
            // "*" pressed at once, while the follow-up of the road's last
            // click still waits to move the focus: the box cuts it short.
            await game.road(notes.road);
            await game.tap('Button5');
            await page.waitForFunction(() => quellmarkPage.followUp === 'boxOpen', { timeout: 10_000 });
            const box = await page.$eval('#message', (dialog) => ({
                open: dialog.open, top: dialog.scrollTop, taller: dialog.scrollHeight > dialog.clientHeight,
            }));
            assert.deepEqual(box, { open: true, top: 0, taller: true },
                `the notes of page ${notes.notePage} at ${held.width} x ${held.height}`);
            await game.done();
        });
    }

    if (walk) {
        test(`${name} from a loopback server: every state of the story on a phone`, { timeout: 1_200_000 },
            async () => {
                const game = await play('loopback', upright, await engine.phone());
                // Each state's buttons, boxes and restarts pressed by the
                // finger (WebKit: the mouse); the roads to them, walked
                // already, retraced by the script.
                await walkStory({ page: game.page, reload: game.reload, problems: [] }, (page, id) => game.tap(id),
                    lookLikeAPhone(upright), (page, road) => game.road(road));
                await game.done();
            });
    }
}
