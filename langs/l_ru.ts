<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AlarmDialog</name>
    <message>
        <source>Alarms</source>
        <translation>Тревоги</translation>
    </message>
    <message>
        <source>ACTIVE</source>
        <translation>АКТИВНА</translation>
    </message>
    <message>
        <source>ACKNOWLEDGED</source>
        <translation>ПОДТВЕРЖДЕНА</translation>
    </message>
    <message>
        <source>ENDED</source>
        <translation>ЗАКОНЧИЛАСЬ</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>ПРЕДУПР.</translation>
    </message>
    <message>
        <source>ALARM</source>
        <translation>ТРЕВОГА</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Активные</translation>
    </message>
    <message>
        <source>History</source>
        <translation>История</translation>
    </message>
    <message>
        <source>Acknowledge</source>
        <translation>Подтвердить</translation>
    </message>
    <message>
        <source>No active alarms</source>
        <translation>Активных тревог нет</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Тревога</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Raised</source>
        <translation>Возникла</translation>
    </message>
    <message>
        <source>Acknowledged</source>
        <translation>Подтверждена</translation>
    </message>
    <message>
        <source>Ended</source>
        <translation>Закончилась</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>AlarmModel</name>
    <message>
        <source>Port maximum tension</source>
        <translation>Макс. натяжение, левый</translation>
    </message>
    <message>
        <source>Starboard maximum tension</source>
        <translation>Макс. натяжение, правый</translation>
    </message>
    <message>
        <source>Tension difference</source>
        <translation>Разность натяжения</translation>
    </message>
    <message>
        <source>Port maximum length</source>
        <translation>Макс. длина, левый</translation>
    </message>
    <message>
        <source>Starboard maximum length</source>
        <translation>Макс. длина, правый</translation>
    </message>
    <message>
        <source>Port minimum length</source>
        <translation>Мин. длина, левый</translation>
    </message>
    <message>
        <source>Starboard minimum length</source>
        <translation>Мин. длина, правый</translation>
    </message>
    <message>
        <source>Length difference</source>
        <translation>Разность длины</translation>
    </message>
    <message>
        <source>Trawl near the bottom</source>
        <translation>Трал близко к грунту</translation>
    </message>
    <message>
        <source>Port hook-up</source>
        <translation>Зацеп, левый</translation>
    </message>
    <message>
        <source>Starboard hook-up</source>
        <translation>Зацеп, правый</translation>
    </message>
    <message>
        <source>Tension meter lost</source>
        <translation>Нет данных натяжения</translation>
    </message>
    <message>
        <source>Position lost</source>
        <translation>Нет координат</translation>
    </message>
    <message>
        <source>Speed lost</source>
        <translation>Нет скорости</translation>
    </message>
    <message>
        <source>Sounder depth lost</source>
        <translation>Нет глубины эхолота</translation>
    </message>
    <message>
        <source>Trawl sensors lost</source>
        <translation>Нет датчиков трала</translation>
    </message>
    <message>
        <source>t</source>
        <translation>т</translation>
    </message>
    <message>
        <source>m</source>
        <translation>м</translation>
    </message>
    <message>
        <source>s</source>
        <translation>с</translation>
    </message>
    <message>
        <source>Alarm sound %1 cannot be played</source>
        <translation>Звук тревоги %1 не воспроизводится</translation>
    </message>
    <message>
        <source>Alarm sound &quot;%1&quot; is not one of alarm1.wav to alarm6.wav; %2 is played</source>
        <translation>Звук тревоги «%1» не из alarm1.wav … alarm6.wav; звучит %2</translation>
    </message>
    <message>
        <source>Alarm sound %1 is missing</source>
        <translation>Нет звука тревоги %1</translation>
    </message>
</context>
<context>
    <name>ChartPlayer</name>
    <message>
        <source>Choose play date:</source>
        <translation>Выберите дату для проигрывания:</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Выбрать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Delete Saved Data</source>
        <translation>Удалить данные</translation>
    </message>
    <message>
        <source>Do you want to
delete saved data?</source>
        <translation>Хотите удалить
сохраненные данные?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Tow %1</source>
        <translation>Трал %1</translation>
    </message>
    <message>
        <source>now</source>
        <translation>сейчас</translation>
    </message>
    <message>
        <source>max %1 / %2 t</source>
        <translation>макс. %1 / %2 т</translation>
    </message>
    <message>
        <source>An export is still running.</source>
        <translation>Экспорт ещё идёт.</translation>
    </message>
    <message>
        <source>Recordings</source>
        <translation>Записи</translation>
    </message>
    <message>
        <source>Tows</source>
        <translation>Тралы</translation>
    </message>
    <message>
        <source>No tows yet: a tow begins when both warps have been paid out past %1 m for a minute.</source>
        <translation>Тралов пока нет: трал начинается, когда оба ваера вытравлены больше чем на %1 м в течение минуты.</translation>
    </message>
    <message>
        <source>Nothing recorded yet: recording begins with the first reading of the tension meter.</source>
        <translation>Записей пока нет: запись начинается с первого показания тензометра.</translation>
    </message>
    <message>
        <source>in progress</source>
        <translation>идёт</translation>
    </message>
    <message>
        <source>recording</source>
        <translation>запись</translation>
    </message>
    <message>
        <source>DEMONSTRATION</source>
        <translation>ДЕМОНСТРАЦИЯ</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
</context>
<context>
    <name>KoDataSource</name>
    <message>
        <source>kn</source>
        <translation>уз</translation>
    </message>
</context>
<context>
    <name>KoTowBook</name>
    <message>
        <source>Shot</source>
        <translation>Постановка</translation>
    </message>
    <message>
        <source>On bottom</source>
        <translation>На грунте</translation>
    </message>
    <message>
        <source>Haul</source>
        <translation>Выборка</translation>
    </message>
    <message>
        <source>Catch</source>
        <translation>Улов</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Заметка</translation>
    </message>
</context>
<context>
    <name>MarkerDialog</name>
    <message>
        <source>Mark this moment</source>
        <translation>Отметить момент</translation>
    </message>
    <message>
        <source>Short text (optional)</source>
        <translation>Короткий текст (необязательно)</translation>
    </message>
    <message>
        <source>The marker could not be written to the tow log.</source>
        <translation>Отметку не удалось записать в журнал тралений.</translation>
    </message>
</context>
<context>
    <name>KoExportService</name>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>папку %1 не удалось создать</translation>
    </message>
    <message>
        <source>Written to %1: %2.csv and %2.gpx</source>
        <translation>Записано в %1: %2.csv и %2.gpx</translation>
    </message>
    <message>
        <source>Export failed: %1</source>
        <translation>Экспорт не удался: %1</translation>
    </message>
</context>
<context>
    <name>KoGraphNavMenu</name>
    <message>
        <source>RESET</source>
        <translation>СБРОС</translation>
    </message>
    <message>
        <source>AUTO</source>
        <translation>АВТО</translation>
    </message>
</context>
<context>
    <name>KoTrendLabel</name>
    <message>
        <source>t/min</source>
        <translation>т/мин</translation>
    </message>
</context>
<context>
    <name>MainCharts</name>
    <message>
        <source>Tension Graphics</source>
        <translation>График натяжения</translation>
    </message>
    <message>
        <source>Tension Difference</source>
        <translation>Разность натяжения</translation>
    </message>
    <message>
        <source>Trawl Headrope</source>
        <translation>ГХТ</translation>
    </message>
    <message>
        <source>Trawl Reveal</source>
        <translation>Раскрытие</translation>
    </message>
    <message>
        <source>m</source>
        <translation>м</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Korvel KORV ver.: </source>
        <translation>Корвел КОРВ версия: </translation>
    </message>
    <message>
        <source>, build date: </source>
        <translation>, дата сборки: </translation>
    </message>
    <message>
        <source>Tension Device &gt; </source>
        <translation>Устройство контроля &gt; </translation>
    </message>
    <message>
        <source>Recording not saved: </source>
        <translation>Запись не сохранена: </translation>
    </message>
    <message>
        <source>Tow log not saved: </source>
        <translation>Журнал тралений не сохранён: </translation>
    </message>
    <message>
        <source>DEMONSTRATION</source>
        <translation>ДЕМОНСТРАЦИЯ</translation>
    </message>
    <message>
        <source>Exit from application</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Do you want to
exit from applications?</source>
        <translation>Хотите выйти 
из приложения?</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Остаться</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>ALARM SOUND OFF</source>
        <translation>ЗВУК ТРЕВОГ ВЫКЛЮЧЕН</translation>
    </message>
    <message>
        <source>Korvel KO-RV</source>
        <translation>Корвел KO-RV</translation>
    </message>
    <message>
        <source>NO DATA</source>
        <translation>НЕТ ДАННЫХ</translation>
    </message>
    <message>
        <source>Tow clock</source>
        <translation>Таймер</translation>
    </message>
    <message>
        <source>kn</source>
        <translation>уз</translation>
    </message>
    <message>
        <source>Vessel speed:</source>
        <translation>Скорость судна:</translation>
    </message>
    <message>
        <source>t</source>
        <translation>т</translation>
    </message>
    <message>
        <source>m</source>
        <translation>м</translation>
    </message>
    <message>
        <source>TRAWL NEAR THE BOTTOM</source>
        <translation>ОПАСНАЯ ГЛУБИНА ПОД ТРАЛОМ</translation>
    </message>
    <message>
        <source>Set length to zero</source>
        <translation>Сброс длины ваееров</translation>
    </message>
    <message>
        <source>Reset rope
length counter?</source>
        <translation>Обнулить счётчик
длины ваера?</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Saving Data</source>
        <translation>Сохранять данные</translation>
    </message>
    <message>
        <source>Start saving
trawl data?</source>
        <translation>Начать запись
данных траления?</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>PLAYBACK: the screen shows a recording, not now</source>
        <translation>ВОСПРОИЗВЕДЕНИЕ: на экране запись, а не текущие данные</translation>
    </message>
    <message>
        <source>PLAYBACK</source>
        <translation>ВОСПРОИЗВЕДЕНИЕ</translation>
    </message>
    <message>
        <source>HISTORY</source>
        <translation>ИСТОРИЯ</translation>
    </message>
    <message>
        <source>HISTORY: the screen shows the cursor&apos;s time, not now</source>
        <translation>ИСТОРИЯ: на экране время курсора, а не текущие данные</translation>
    </message>
</context>
<context>
    <name>KoGaugeStyleSpeed</name>
    <message>
        <source>Trawl Speed</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>kn</source>
        <translation>уз</translation>
    </message>
</context>
<context>
    <name>KoGaugeStyleTension</name>
    <message>
        <source>t</source>
        <translation>т</translation>
    </message>
    <message>
        <source>Tension
Difference</source>
        <translation>Разность
Натяжения</translation>
    </message>
    <message>
        <source>tonn</source>
        <translation>тонн</translation>
    </message>
</context>
<context>
    <name>KoHorDifferenceBar</name>
    <message>
        <source>m</source>
        <translation>м</translation>
    </message>
    <message>
        <source>Length Difference</source>
        <translation>Разность Длины</translation>
    </message>
    <message>
        <source>metres</source>
        <translation>метры</translation>
    </message>
</context>
<context>
    <name>KoPositionsLabel</name>
    <message>
        <source>LAT</source>
        <translation>ШРТ</translation>
    </message>
    <message>
        <source>LON</source>
        <translation>ДГТ</translation>
    </message>
</context>
<context>
    <name>Port</name>
    <message>
        <source>Waiting pause port activated...</source>
        <translation>Пайуза...</translation>
    </message>
    <message>
        <source>&lt; Raw </source>
        <translation>&lt; ДТ</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> байт</translation>
    </message>
    <message>
        <source>Can&apos;t initialize port object.</source>
        <translation>Не удалось инициализировать порт.</translation>
    </message>
    <message>
        <source>Port closed.</source>
        <translation>Порт закрыт.</translation>
    </message>
    <message>
        <source>Try port opening...</source>
        <translation>Попытка открытия порта...</translation>
    </message>
    <message>
        <source>Error open port: </source>
        <translation>Ошибка открытия порта: </translation>
    </message>
    <message>
        <source>Port opened successful.</source>
        <translation>Порт открыт успешно.</translation>
    </message>
    <message>
        <source>Port write error: </source>
        <translation>Ошибка записи в порт: </translation>
    </message>
    <message>
        <source>Port read error: </source>
        <translation>Ошибка чтение порта: </translation>
    </message>
    <message>
        <source>Line longer than the receive buffer dropped.</source>
        <translation>Строка длиннее буфера приема отброшена.</translation>
    </message>
    <message>
        <source>Receive buffer overflow, cleared.</source>
        <translation>Переполнение буфера приема, буфер очищен.</translation>
    </message>
    <message>
        <source>Lines not taken in time, the oldest dropped.</source>
        <translation>Строки не забраны вовремя, старые отброшены.</translation>
    </message>
    <message>
        <source>No free descriptors in the system, the port is not started.</source>
        <translation>Нет свободных дескрипторов в системе, порт не запущен.</translation>
    </message>
</context>
<context>
    <name>SerialPort</name>
    <message>
        <source>Serial port not choosed</source>
        <translation>Не выбран последовательный порт</translation>
    </message>
    <message>
        <source>Error open serial port: </source>
        <translation>Ошибка открытия послед. порта: </translation>
    </message>
    <message>
        <source>Not found or busy Serial port: </source>
        <translation>Порт не найден или занят другой программой: </translation>
    </message>
    <message>
        <source>Port is unavailable:</source>
        <translation>Порт недоступен:</translation>
    </message>
    <message>
        <source>Port not found:</source>
        <translation>Порт не найден:</translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation>Последовательный порт</translation>
    </message>
</context>
<context>
    <name>UdpPort</name>
    <message>
        <source>Error binding udp socket</source>
        <translation>Ошибка привязки udp сокета</translation>
    </message>
    <message>
        <source>Error write data to udp socket</source>
        <translation>Ошибка записи в udp сокет</translation>
    </message>
    <message>
        <source>Error read data from udp socket</source>
        <translation>Ошибка чтения из udp сокета</translation>
    </message>
    <message>
        <source>UDP Port</source>
        <translation>UDP порт</translation>
    </message>
</context>
<context>
    <name>TankBar</name>
    <message>
        <source> t</source>
        <translation> т</translation>
    </message>
    <message>
        <source>NO DATA</source>
        <translation>НЕТ ДАННЫХ</translation>
    </message>
</context>
<context>
    <name>TcpPort</name>
    <message>
        <source>TCP Client Port</source>
        <translation>TCP Клиент</translation>
    </message>
    <message>
        <source>The connection has ended</source>
        <translation>Соединение завершено</translation>
    </message>
    <message>
        <source>The peer does not read, more than %1 KB unsent</source>
        <translation>Собеседник не читает данные, не отправлено более %1 КБ</translation>
    </message>
</context>
<context>
    <name>TcpServerPort</name>
    <message>
        <source>Server initialization error on port: </source>
        <translation>Ошибка инициализации сервера на порту: </translation>
    </message>
    <message>
        <source>TCP Server Port</source>
        <translation>TCP Сервер</translation>
    </message>
</context>
<context>
    <name>SynchroTcpServer</name>
    <message>
        <source>Incoming connection...</source>
        <translation>Входящее соединение...</translation>
    </message>
    <message>
        <source>Added connection: </source>
        <translation>Добавлено соединение: </translation>
    </message>
    <message>
        <source>Removed client: </source>
        <translation>Клиент удален: </translation>
    </message>
    <message>
        <source>All client places taken, the oldest client makes room: </source>
        <translation>Все места клиентов заняты, самый старый клиент уступает место: </translation>
    </message>
    <message>
        <source>Client could not be started, connection closed.</source>
        <translation>Не удалось запустить клиента, соединение закрыто.</translation>
    </message>
</context>
<context>
    <name>AlarmSoundCheck</name>
    <message>
        <source>The alarm sound folder %1 is missing: alarms are silent</source>
        <translation>Нет папки звуков тревоги %1: тревоги без звука</translation>
    </message>
    <message>
        <source>Alarm sounds missing: %1</source>
        <translation>Нет звуков тревоги: %1</translation>
    </message>
    <message>
        <source>No audio output: alarms are silent</source>
        <translation>Нет звукового выхода: тревоги без звука</translation>
    </message>
</context>
<context>
    <name>TensionDevice</name>
    <message>
        <source>No data available</source>
        <translation>Нет данных от БК</translation>
    </message>
</context>
<context>
    <name>AlarmsSettingsPage</name>
    <message>
        <source>Low</source>
        <translation>Низкая</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Обычная</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Высокая</translation>
    </message>
    <message>
        <source>Hook-up warning</source>
        <translation>Зацеп трала</translation>
    </message>
    <message>
        <source>Warning, sensitivity:</source>
        <translation>Сигнал, чувствительность:</translation>
    </message>
    <message>
        <source>Tension meter lost:</source>
        <translation>Нет данных натяжения:</translation>
    </message>
    <message>
        <source>Position lost:</source>
        <translation>Нет координат:</translation>
    </message>
    <message>
        <source>Speed lost:</source>
        <translation>Нет скорости:</translation>
    </message>
    <message>
        <source>Sounder depth lost:</source>
        <translation>Нет глубины эхолота:</translation>
    </message>
    <message>
        <source>Trawl sensors lost:</source>
        <translation>Нет датчиков трала:</translation>
    </message>
    <message>
        <source>Alarm sentences out (ALR):</source>
        <translation>Выдача тревог (ALR):</translation>
    </message>
    <message>
        <source>Sensor loss and alarm output</source>
        <translation>Потеря датчиков и выдача тревог</translation>
    </message>
    <message>
        <source>Test alarms</source>
        <translation>Проверка тревог</translation>
    </message>
    <message>
        <source>Testing the alarms…</source>
        <translation>Идёт проверка тревог…</translation>
    </message>
    <message>
        <source>Alarm tension</source>
        <translation>Тревога натяжения</translation>
    </message>
    <message>
        <source>Max Tension Alarm:</source>
        <translation>Макс. натяжение:</translation>
    </message>
    <message>
        <source>Diff Tension Alarm:</source>
        <translation>Разность натяжения:</translation>
    </message>
    <message>
        <source>Trawl Alarm</source>
        <translation>Тревога по тралу</translation>
    </message>
    <message>
        <source>Trawl to bottom alarm:</source>
        <translation>Близость к грунту:</translation>
    </message>
    <message>
        <source>Alarm length ropes</source>
        <translation>Тревога по длине ваеров</translation>
    </message>
    <message>
        <source>Max Length Alarm:</source>
        <translation>Макс. длина:</translation>
    </message>
    <message>
        <source>Min Length Alarm:</source>
        <translation>Мин. длина:</translation>
    </message>
    <message>
        <source>Diff Length Alarm:</source>
        <translation>Разность длины</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ВКЛ</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>ВЫКЛ</translation>
    </message>
    <message>
        <source>tonns</source>
        <translation>тонн</translation>
    </message>
    <message>
        <source>metres</source>
        <translation>метры</translation>
    </message>
</context>
<context>
    <name>CalibrateSettingsPage</name>
    <message>
        <source>Port side</source>
        <translation>Левый борт</translation>
    </message>
    <message>
        <source>Starboard side</source>
        <translation>Правый борт</translation>
    </message>
    <message>
        <source>Tare:</source>
        <translation>Тара:</translation>
    </message>
    <message>
        <source>Set tare</source>
        <translation>Установить тару</translation>
    </message>
    <message>
        <source>Manual enter tare</source>
        <translation>Ввести тару вручную</translation>
    </message>
    <message>
        <source>Manual enter tare:</source>
        <translation>Ввести тару вручную:</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>Коэффициент натяжения:</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Коэффициент длины:</translation>
    </message>
    <message>
        <source>t</source>
        <translation>т</translation>
    </message>
    <message>
        <source>m</source>
        <translation>м</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>The settings could not be saved.</source>
        <translation>Не удалось сохранить настройки.</translation>
    </message>
</context>
<context>
    <name>DataSettingsPage</name>
    <message>
        <source>Controller data</source>
        <translation>Данные от контроллера</translation>
    </message>
    <message>
        <source>Request msec:</source>
        <translation>Запрос мсек:</translation>
    </message>
    <message>
        <source>Filter pings:</source>
        <translation>Усреднение данных:</translation>
    </message>
    <message>
        <source>Input NMEA</source>
        <translation>Вход NMEA</translation>
    </message>
    <message>
        <source>Output NMEA</source>
        <translation>Выход NMEA</translation>
    </message>
    <message>
        <source>client</source>
        <translation>клиент</translation>
    </message>
    <message>
        <source>server</source>
        <translation>сервер</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Do you want to delete the port?</source>
        <translation>Хотите удалить порт?</translation>
    </message>
    <message>
        <source>Delete port</source>
        <translation>Удалить порт</translation>
    </message>
    <message>
        <source>Add port</source>
        <translation>Добавить порт</translation>
    </message>
    <message>
        <source>Not started, past the limit of %1 ports: %2</source>
        <translation>Не запущены сверх предела в %1 портов: %2</translation>
    </message>
    <message>
        <source>Settings Port</source>
        <translation>Настройки порта</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Название:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Скорость:</translation>
    </message>
    <message>
        <source>Remote Host:</source>
        <translation>Удаленный хост:</translation>
    </message>
    <message>
        <source>Remote Port:</source>
        <translation>Удаленный порт:</translation>
    </message>
    <message>
        <source>Listen local port:</source>
        <translation>Слушать локальный порт:</translation>
    </message>
    <message>
        <source>Listen Port:</source>
        <translation>Слушать на порту:</translation>
    </message>
    <message>
        <source>Apply and Save</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Clear Monitor</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>(absent)</source>
        <translation>(отсутствует)</translation>
    </message>
    <message>
        <source>The port refused these settings.</source>
        <translation>Порт не принял эти настройки.</translation>
    </message>
    <message>
        <source>The settings could not be saved.</source>
        <translation>Не удалось сохранить настройки.</translation>
    </message>
</context>
<context>
    <name>MainSettingsPage</name>
    <message>
        <source>Basic settngs</source>
        <translation>Основные настройки</translation>
    </message>
    <message>
        <source>Free software under the GNU General Public License, version 3 or later.</source>
        <translation>Свободная программа под лицензией GNU General Public License версии 3 или более поздней.</translation>
    </message>
    <message>
        <source>Licences</source>
        <translation>Лицензии</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Язык:</translation>
    </message>
    <message>
        <source>Switch boards:</source>
        <translation>Смена бортов:</translation>
    </message>
    <message>
        <source>STARBOARD-PORT</source>
        <translation>ПРАВЫЙ-ЛЕВЫЙ</translation>
    </message>
    <message>
        <source>PORT-STARBOARD</source>
        <translation>ЛЕВЫЙ-ПРАВЫЙ</translation>
    </message>
    <message>
        <source>LOG days:</source>
        <translation>Лог дней:</translation>
    </message>
    <message>
        <source>Set Default Settings</source>
        <translation>Настройки по Умолчанию</translation>
    </message>
    <message>
        <source>Do you want to
set default settings?</source>
        <translation>Настройки будут 
сброшены на заводские?</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Korvel KO-RV</source>
        <translation>Корвел KO-RV</translation>
    </message>
    <message>
        <source>Demo mode</source>
        <translation>Демонстрация</translation>
    </message>
    <message>
        <source>ver.:</source>
        <translation>версия:</translation>
    </message>
    <message>
        <source>,
build date: </source>
        <translation>,
дата сборки: </translation>
    </message>
    <message>
        <source>Service and spare parts: through the installer of this monitor.</source>
        <translation>Обслуживание и запчасти: через установщика этого монитора.</translation>
    </message>
    <message>
        <source>The settings could not be saved.</source>
        <translation>Не удалось сохранить настройки.</translation>
    </message>
</context>
<context>
    <name>NmeaSettingsPage</name>
    <message>
        <source>Position:</source>
        <translation>Координаты:</translation>
    </message>
    <message>
        <source>Ship Speed:</source>
        <translation>Скорость судна:</translation>
    </message>
    <message>
        <source>Ship Heading:</source>
        <translation>Курс судна:</translation>
    </message>
    <message>
        <source>Sounder Depth:</source>
        <translation>Глубина под судном:</translation>
    </message>
    <message>
        <source>Trawl Surface to Headrope:</source>
        <translation>Горизонт хода трала:</translation>
    </message>
    <message>
        <source>Trawl Headrope to Bottom:</source>
        <translation>Верхн. подб. - грунт</translation>
    </message>
    <message>
        <source>Trawl Opening:</source>
        <translation>Раскрытие трала:</translation>
    </message>
    <message>
        <source>AUTO ON</source>
        <translation>АВТО ВКЛ</translation>
    </message>
    <message>
        <source>AUTO OFF</source>
        <translation>АВТО ВЫКЛ</translation>
    </message>
    <message>
        <source>TOKEN:</source>
        <translation>TOKEN:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The settings could not be saved.</source>
        <translation>Не удалось сохранить настройки.</translation>
    </message>
</context>
<context>
    <name>QAbstractSocket</name>
    <message>
        <source>Socket operation timed out</source>
        <translation>Время на операцию с сокетом истекло</translation>
    </message>
</context>
<context>
    <name>ScreenShotMenu</name>
    <message>
        <source>No Screenshots Data</source>
        <translation>Нет снимков экрана</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>Delete Screenshot</source>
        <translation>Удалить снимок</translation>
    </message>
    <message>
        <source>Do you want to
delete screenshot?</source>
        <translation>Хотите удалить
снимок экрана?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The screenshot could not be deleted.</source>
        <translation>Не удалось удалить снимок.</translation>
    </message>
</context>
<context>
    <name>Screenshots</name>
    <message>
        <source>Screenshot not taken: the window gave no image</source>
        <translation>Снимок не сделан: окно не дало изображения</translation>
    </message>
    <message>
        <source>Screenshot not saved: cannot write to %1</source>
        <translation>Снимок не сохранён: нет записи в %1</translation>
    </message>
</context>
<context>
    <name>SettingsMenu</name>
    <message>
        <source>Settings: </source>
        <translation>Настройки: </translation>
    </message>
    <message>
        <source>Main</source>
        <translation>Главная</translation>
    </message>
    <message>
        <source>Alarms</source>
        <translation>Сигнализация</translation>
    </message>
    <message>
        <source>Calibrate</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <source>Ports</source>
        <translation>Порты</translation>
    </message>
    <message>
        <source>NMEA</source>
        <translation>NMEA</translation>
    </message>
    <message>
        <source>Enter value:</source>
        <translation>Введите значение:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Значение:</translation>
    </message>
    <message>
        <source>CE</source>
        <translation>CE</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Установить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
</TS>
