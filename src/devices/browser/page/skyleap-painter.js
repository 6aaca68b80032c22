// SPDX-License-Identifier: GPL-2.0-or-later
// Puts the game's pictures on the screen's canvas, and blinks the text screen's cursor on it.
// The page runs it in a worker of its own that holds the canvas, so the page's main thread,
// where the game runs, neither paints nor composites a frame, not even for the blink; a
// browser without such canvases has the page call it directly.
'use strict';

// The PC's cursor blinks 8 retraces on, 8 off: it changes 8.75 times a second.
const SKYLEAP_CURSOR_TURN_MS = 8000 / 70;

// A painter for the 2D context `context`: { show, cursor }. show(width, height, firstRow,
// endRow, rows) puts `rows` (red, green, blue, alpha bytes) on the canvas as its rows
// [firstRow, endRow); cursor(visible, column, row, colour) places the VGA's underline cursor,
// the last two lines of a text cell, in colour 0xRRGGBB. `turned` is called at every blink.
function createPainter(context, turned = () => {}) {
  let image = null;
  const shown = { visible: false, column: 0, row: 0, colour: 0, on: false };
  let timer = 0;

  function drawCursor(on) {
    if (!image || !shown.visible) return;
    shown.on = on;
    const x = shown.column * 8, y = shown.row * 16 + 14;
    if (on) {
      context.fillStyle = `#${shown.colour.toString(16).padStart(6, '0')}`;
      context.fillRect(x, y, 8, 2);
    } else {
      context.putImageData(image, 0, 0, x, y, 8, 2);
    }
  }

  return {
    show(width, height, firstRow, endRow, rows) {
      const canvas = context.canvas;
      if (!image || canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        image = context.createImageData(width, height);
      }
      if (endRow <= firstRow) return;
      image.data.set(rows, firstRow * width * 4);
      context.putImageData(image, 0, 0, 0, firstRow, width, endRow - firstRow);
      const cursorLine = shown.row * 16 + 14;
      if (shown.on && cursorLine + 2 > firstRow && cursorLine < endRow) drawCursor(true);
    },
    cursor(visible, column, row, colour) {
      drawCursor(false);
      Object.assign(shown, { visible, column, row, colour });
      if (visible && !timer) {
        timer = setInterval(() => {
          drawCursor(!shown.on);
          turned();
        }, SKYLEAP_CURSOR_TURN_MS);
      } else if (!visible && timer) {
        clearInterval(timer);
        timer = 0;
      }
      drawCursor(visible);
    },
  };
}

if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  let painter = null;
  self.onmessage = ({ data }) => {
    if (data.canvas) {
      painter = createPainter(data.canvas.getContext('2d', { alpha: false }));
    } else if (data.cursor) {
      const { visible, column, row, colour } = data.cursor;
      painter.cursor(visible, column, row, colour);
    } else {
      painter.show(data.width, data.height, data.firstRow, data.endRow, data.rows);
    }
  };
}
